/*
 * Decodes PNG bytes through a GdkTexture into a buffer of four bytes per pixel, then answers
 * colours and dark-pixel counts from it. The constructor fills the buffer once, and at and
 * darkPixels only read it.
 */
#include "png_pixels.h"

#include <cstdlib>

#include <gtk/gtk.h>

namespace desktoptest {

bool Pixel::near(Pixel other, int tolerance) const {
    return std::abs(red - other.red) <= tolerance && std::abs(green - other.green) <= tolerance &&
           std::abs(blue - other.blue) <= tolerance;
}

PngPixels::PngPixels(const std::string& png) {
    GBytes* bytes = g_bytes_new(png.data(), png.size());
    GdkTexture* texture = gdk_texture_new_from_bytes(bytes, nullptr);
    g_bytes_unref(bytes);
    // Bytes that GDK cannot decode leave width and height at 0 and the buffer empty, so at answers
    // black for every point.
    if (!texture) return;
    width_ = gdk_texture_get_width(texture);
    height_ = gdk_texture_get_height(texture);
    // Cairo's layout: 32-bit native-endian ARGB, which is B, G, R, A in memory here.
    rgba_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    gdk_texture_download(texture, rgba_.data(), static_cast<gsize>(width_) * 4);
    g_object_unref(texture);
}

Pixel PngPixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows are width_ * 4 bytes with no padding, matching the stride given to
    // gdk_texture_download; for example, (2, 1) in a 375-wide picture starts at (375 + 2) * 4 =
    // 1508.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {rgba_[i + 2], rgba_[i + 1], rgba_[i]};
}

int PngPixels::darkPixels(int x, int y, int width, int height) const {
    int dark = 0;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (const Pixel p = at(column, row); p.red + p.green + p.blue < 3 * 128) ++dark;
    return dark;
}

}  // namespace desktoptest
