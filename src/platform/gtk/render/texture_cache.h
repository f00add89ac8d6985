#pragma once
// Pixels of images for drawing. Each bundle file is decoded once and kept for the window's life
// (the bundle is small and fixed); an image drawn in memory is decoded once and kept while some
// view still holds it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/views/image.h"

typedef struct _GdkTexture GdkTexture;

namespace platform::gtk {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The decoded pixels of `image`; nullptr for one that cannot be decoded (told once in the log).
    GdkTexture* texture(const Image& image);

private:
    GdkTexture* fileTexture(const std::filesystem::path& file);
    GdkTexture* dataTexture(const std::shared_ptr<const std::string>& data);
    // Drops the in-memory images no one but the cache holds any more.
    void dropUnusedData();

    std::map<std::filesystem::path, GdkTexture*> textures_;  // nullptr: failed before
    // Keyed by the bytes the image shares; holding them keeps the key from being reused.
    std::map<std::shared_ptr<const std::string>, GdkTexture*> dataTextures_;
};

}  // namespace platform::gtk
