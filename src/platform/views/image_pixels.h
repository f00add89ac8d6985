#pragma once
// Decoded pixels of images, for drawing and re-encoding: PNG through cairo, JPEG through libjpeg.
// Internal to the stand-in layer; the system's code draws through image_context.h.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Image;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// An image surface holding the pixels of PNG or JPEG bytes; nullptr for anything that does not
// decode.
SurfacePtr decodeImageBytes(std::string_view bytes);

// The pixels of an image: its bytes in memory, else its file. nullptr when it has neither or they
// do not decode.
SurfacePtr decodeImage(const Image& image);

// The surface's pixels as PNG bytes; nullopt when cairo cannot write them.
std::optional<std::string> encodePng(cairo_surface_t* surface);

}  // namespace platform
