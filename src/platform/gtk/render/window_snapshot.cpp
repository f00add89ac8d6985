/*
 * Renders a widget afresh through its native's renderer into a texture and encodes it as PNG,
 * clipped to a viewport given in the widget's own coordinates.
 */
#include "platform/gtk/render/window_snapshot.h"

#include <gtk/gtk.h>

namespace platform::gtk {

std::optional<std::string> snapshotPng(GtkWidget* widget, std::optional<Rect> area) {
    // An unmapped widget has nothing on screen to take.
    if (!gtk_widget_get_mapped(widget)) return std::nullopt;
    const int width = gtk_widget_get_width(widget), height = gtk_widget_get_height(widget);
    GtkNative* native = gtk_widget_get_native(widget);
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    if (width <= 0 || height <= 0 || !renderer) return std::nullopt;

    // Drawn afresh rather than taken from the last frame, which a change since may have dropped.
    GtkWidget* parent = gtk_widget_get_parent(widget);
    graphene_rect_t bounds;
    // The widget's bounds in its parent are needed to cancel the parent's offset below.
    if (!parent || !gtk_widget_compute_bounds(widget, parent, &bounds)) return std::nullopt;
    const Rect part = area.value_or(Rect(0, 0, width, height));
    // An area less than one point wide or high gives no picture, for example a width of 0.5.
    if (part.width() < 1 || part.height() < 1) return std::nullopt;
    graphene_rect_t viewport;
    graphene_rect_init(&viewport, static_cast<float>(part.x()), static_cast<float>(part.y()),
                       static_cast<float>(part.width()), static_cast<float>(part.height()));

    GtkSnapshot* snapshot = gtk_snapshot_new();
    graphene_point_t origin;
    // Moving by minus the widget's origin puts its top-left at 0,0: a widget at 40,20 in its
    // parent is moved by -40,-20.
    graphene_point_init(&origin, -bounds.origin.x, -bounds.origin.y);
    gtk_snapshot_translate(snapshot, &origin);
    gtk_widget_snapshot_child(parent, widget, snapshot);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    // An empty snapshot becomes a transparent node the size of the viewport, so the renderer still
    // returns a texture.
    if (!node) {
        const GdkRGBA nothing = {0, 0, 0, 0};  // nothing drawn: a clear picture
        node = gsk_color_node_new(&nothing, &viewport);
    }
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    gsk_render_node_unref(node);
    if (!texture) return std::nullopt;
    GBytes* bytes = gdk_texture_save_to_png_bytes(texture);
    g_object_unref(texture);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string png(data, size);
    g_bytes_unref(bytes);
    return png;
}

}  // namespace platform::gtk
