/*
 * Draws into an off-screen cairo ARGB32 surface whose context is pre-scaled so callers work in
 * points, then encodes what was drawn as PNG and wraps it with Image::fromData. Each image to draw
 * is decoded anew by decodeImage on every call, and the free functions pngRepresentation and
 * pixelColor use the same decoding to re-encode pixels or read one back. The constructor must
 * create both surface_ and cr_ for drawing to take effect: the drawing methods check cr_ and
 * image() checks surface_, otherwise doing nothing or returning nullptr.
 */
#include "platform/views/image_context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <cairo.h>

#include "platform/views/image_pixels.h"

namespace platform {

namespace {

// cairo's limit for an image surface's side.
constexpr double kMaxPixels = 32767;

// Butt, and any value outside the enum, falls through to cairo's butt cap.
cairo_line_cap_t cairoCap(LineCap cap) {
    switch (cap) {
    case LineCap::Round:
        return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Butt:
        break;
    }
    return CAIRO_LINE_CAP_BUTT;
}

// cairo puts the whole context into an error state for a dash pattern without length.
bool usableDashes(const std::vector<double>& dashes) {
    // Each length must be finite and non-negative, and at least one must be positive; {0, 0} or
    // {1, NaN} fail, so the line is drawn solid instead.
    return std::all_of(dashes.begin(), dashes.end(), [](double d) { return d >= 0 && std::isfinite(d); }) &&
           std::any_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; });
}

}  // namespace

ImageContext::ImageContext(Size size, double scale) : scale_(scale) {
    // Pixel sizes are rounded up so the bitmap covers the whole area: {100, 20} at scale 2 gives
    // 200 x 40, and a width of 10.3 at scale 1 gives 11.
    const double width = std::ceil(size.width * scale), height = std::ceil(size.height * scale);
    // The negated comparisons also reject NaN; returning here leaves both pointers null, which
    // valid() and every method treat as a context that draws nothing.
    if (!(scale > 0) || !(width >= 1 && width <= kMaxPixels) || !(height >= 1 && height <= kMaxPixels)) return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    // On failure cairo returns an error surface rather than null, so it is destroyed and replaced
    // by null for the later checks.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    // From here on all drawing coordinates are points; the pixel scale is applied by the context
    // itself.
    cairo_scale(cr_, scale, scale);
}

ImageContext::~ImageContext() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void ImageContext::drawImage(const Image& image, Rect rect) {
    if (!cr_ || !(rect.width() > 0) || !(rect.height() > 0)) return;
    SurfacePtr pixels = decodeImage(image);
    if (!pixels) return;
    const int width = cairo_image_surface_get_width(pixels.get()),
              height = cairo_image_surface_get_height(pixels.get());
    if (width <= 0 || height <= 0) return;
    // save and restore bracket the clip and transform so neither leaks into later drawing.
    cairo_save(cr_);
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr_);
    cairo_translate(cr_, rect.x(), rect.y());
    // Maps the decoded pixel grid onto the rect in points: a 200-pixel-wide bitmap drawn into a
    // 100-point-wide rect is scaled by 0.5, whatever the image's own scale().
    cairo_scale(cr_, rect.width() / width, rect.height() / height);
    cairo_set_source_surface(cr_, pixels.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void ImageContext::strokeLine(Point from, Point to, const LineStyle& style) {
    if (!cr_ || !(style.width > 0)) return;
    cairo_save(cr_);
    cairo_set_source_rgba(cr_, style.color.red, style.color.green, style.color.blue, style.color.alpha);
    cairo_set_line_width(cr_, style.width);
    cairo_set_line_cap(cr_, cairoCap(style.cap));
    // Dashes that fail usableDashes are left out, because cairo would otherwise put cr_ into an
    // error state for every later call.
    if (usableDashes(style.dashes))
        cairo_set_dash(cr_, style.dashes.data(), static_cast<int>(style.dashes.size()), style.dashPhase);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

ImagePtr ImageContext::image() const {
    if (!surface_) return nullptr;
    // Flushing makes cairo finish pending drawing into the surface before its pixels are encoded.
    cairo_surface_flush(surface_);
    auto png = encodePng(surface_);
    return png ? Image::fromData(std::move(*png), scale_) : nullptr;
}

std::optional<std::string> pngRepresentation(const Image& image) {
    SurfacePtr pixels = decodeImage(image);
    return pixels ? encodePng(pixels.get()) : std::nullopt;
}

std::optional<Color> pixelColor(const Image& image, int x, int y) {
    SurfacePtr decoded = decodeImage(image);
    if (!decoded) return std::nullopt;
    // Any decoded format, read back as ARGB32 by painting it once.
    const int width = cairo_image_surface_get_width(decoded.get()),
              height = cairo_image_surface_get_height(decoded.get());
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    // Painting onto a one-pixel ARGB32 surface, offset by -x and -y, puts the wanted pixel at its
    // origin whatever format the decoded surface has.
    SurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    cairo_t* cr = cairo_create(argb.get());
    cairo_set_source_surface(cr, decoded.get(), -x, -y);
    // SOURCE replaces rather than blends, so the pixel is copied as it is, transparency included.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(argb.get());
    std::uint32_t pixel = 0;
    // ARGB32 keeps each pixel as a native 32-bit word with alpha in the top byte, then red, green
    // and blue.
    std::memcpy(&pixel, cairo_image_surface_get_data(argb.get()), sizeof pixel);
    const double alpha = (pixel >> 24) / 255.0;
    // cairo's channels are premultiplied, so each is divided by alpha: alpha 0x80 and red 0x80
    // give alpha about 0.502 and red 1.0; a fully transparent pixel reads as black with alpha 0.
    const auto channel = [&](int shift) { return alpha > 0 ? ((pixel >> shift) & 0xFF) / 255.0 / alpha : 0.0; };
    return Color{channel(16), channel(8), channel(0), alpha};
}

}  // namespace platform
