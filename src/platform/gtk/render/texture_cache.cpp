/*
 * Decodes images into GdkTextures and keeps them. File images are keyed by path and never dropped.
 * Images held in memory are keyed by the shared pointer to their bytes; an entry is dropped once
 * the cache holds the last reference, which is checked before each new decode. A failed decode is
 * stored as null, so it is neither retried nor logged again.
 */
#include "platform/gtk/render/texture_cache.h"

#include <gtk/gtk.h>

#include "platform/runtime/log.h"

namespace platform::gtk {

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_)
        if (texture) g_object_unref(texture);
    for (auto& [data, texture] : dataTextures_)
        if (texture) g_object_unref(texture);
}

GdkTexture* TextureCache::texture(const Image& image) {
    // When an image has both a file and data, the file is used.
    if (image.file()) return fileTexture(*image.file());
    if (image.data()) return dataTexture(image.data());
    return nullptr;
}

GdkTexture* TextureCache::fileTexture(const std::filesystem::path& file) {
    if (auto found = textures_.find(file); found != textures_.end()) return found->second;
    GError* error = nullptr;
    GdkTexture* texture = gdk_texture_new_from_filename(file.c_str(), &error);
    if (!texture) {
        log("image could not be decoded: " + file.filename().string());
        g_clear_error(&error);
    }
    // The texture is stored even when it is null.
    textures_.emplace(file, texture);
    return texture;
}

GdkTexture* TextureCache::dataTexture(const std::shared_ptr<const std::string>& data) {
    if (auto found = dataTextures_.find(data); found != dataTextures_.end()) return found->second;
    // Unused entries are cleared only when a new data image arrives, before it is decoded.
    dropUnusedData();
    // g_bytes_new copies the bytes, so the string is not needed by the texture afterwards.
    GBytes* bytes = g_bytes_new(data->data(), data->size());
    GError* error = nullptr;
    GdkTexture* texture = gdk_texture_new_from_bytes(bytes, &error);
    g_bytes_unref(bytes);
    if (!texture) {
        log("image in memory could not be decoded");
        g_clear_error(&error);
    }
    dataTextures_.emplace(data, texture);
    return texture;
}

void TextureCache::dropUnusedData() {
    for (auto entry = dataTextures_.begin(); entry != dataTextures_.end();) {
        // A use count above one means something besides the map still holds the data. Entries are
        // keyed by the pointer, so equal bytes held in two different strings are decoded twice.
        if (entry->first.use_count() > 1) {
            ++entry;
            continue;
        }
        if (entry->second) g_object_unref(entry->second);
        entry = dataTextures_.erase(entry);
    }
}

}  // namespace platform::gtk
