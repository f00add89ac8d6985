#pragma once
// Drawing into a fresh bitmap and taking it out as an image, as the phone's image contexts do:
// the origin at the top left, coordinates in points, the bitmap `scale` pixels per point, clear
// until something is drawn.
//
//     ImageContext context({100, 20});
//     context.drawImage(*image, {0, 0, 100, 20});
//     context.strokeLine({0, 0}, {100, 0}, {.color = Color::black(), .dashes = {1, 1}});
//     ImagePtr drawn = context.image();
#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/views/image.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

enum class LineCap { Butt, Round, Square };

struct LineStyle {
    Color color = Color::black();
    double width = 1;
    LineCap cap = LineCap::Butt;
    std::vector<double> dashes;  // lengths drawn and left out in turn; empty: a solid line
    double dashPhase = 0;
};

class ImageContext {
public:
    // The bitmap is size x scale pixels, rounded up. A size without area (or a bad scale) gives a
    // context that draws nothing and whose image() is nullptr, as the phone's is.
    explicit ImageContext(Size size, double scale = 1.0);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    bool valid() const { return cr_ != nullptr; }

    // The image's pixels scaled into `rect`; an image without decodable pixels draws nothing.
    void drawImage(const Image& image, Rect rect);
    void strokeLine(Point from, Point to, const LineStyle& style);

    // What was drawn so far, as a PNG image of the context's scale; nullptr for an invalid context.
    ImagePtr image() const;

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    double scale_;
};

// The image's pixels as PNG bytes; nullopt when it has none that decode.
std::optional<std::string> pngRepresentation(const Image& image);

// The colour of the pixel at column `x`, row `y` of the image's bitmap (not premultiplied by its
// alpha); nullopt outside the bitmap or when the image has no pixels that decode.
std::optional<Color> pixelColor(const Image& image, int x, int y);

}  // namespace platform
