/*
 * Gets a paint ready without drawing: each image is decoded into the texture cache, and each text
 * is shaped into the layout cache at the width its box allows.
 */
#include "platform/gtk/render/warming_canvas.h"

#include "platform/gtk/render/text_layout_cache.h"
#include "platform/gtk/render/texture_cache.h"

namespace platform::gtk {

void WarmingCanvas::image(const Image& image, Rect) { textures_.texture(image); }

void WarmingCanvas::text(const std::string& text, const TextStyle& style, Rect box) {
    // Empty strings are skipped, so nothing is shaped or stored for them.
    if (!text.empty()) texts_.layout(text, style, layoutWidthIn(style, box));
}

Size WarmingCanvas::textSize(const std::string& text, const TextStyle& style, double maxWidth) {
    return texts_.size(text, style, maxWidth);
}

}  // namespace platform::gtk
