#pragma once
// Pixels of the bundle's images for drawing: each image file is decoded once and kept for the
// window's life (the bundle is small and fixed).
#include <filesystem>
#include <map>

#include "platform/image.h"

typedef struct _GdkTexture GdkTexture;

namespace platform::gtk {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The decoded file of `image`; nullptr for an image without a file or one that cannot be decoded
    // (told once in the log).
    GdkTexture* texture(const Image& image);

private:
    std::map<std::filesystem::path, GdkTexture*> textures_;  // nullptr: failed before
};

}  // namespace platform::gtk
