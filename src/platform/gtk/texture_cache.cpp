/*
 * Decodes each image file once through GDK and keeps the texture, or a failed null, keyed by path
 * until the cache is destroyed.
 */
#include "platform/gtk/texture_cache.h"

#include <gtk/gtk.h>

#include "platform/log.h"

namespace platform::gtk {

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_)
        if (texture) g_object_unref(texture);
}

GdkTexture* TextureCache::texture(const Image& image) {
    if (!image.file()) return nullptr;
    const std::filesystem::path& file = *image.file();
    if (auto found = textures_.find(file); found != textures_.end()) return found->second;
    GError* error = nullptr;
    GdkTexture* texture = gdk_texture_new_from_filename(file.c_str(), &error);
    // The null is still stored, so a broken file is logged and tried once only.
    if (!texture) {
        log("image could not be decoded: " + file.filename().string());
        g_clear_error(&error);
    }
    textures_.emplace(file, texture);
    return texture;
}

}  // namespace platform::gtk
