/*
 * Turns canvas calls into GTK snapshot render nodes for one widget. Every drawing call goes
 * through outsideHole: with a hole set, the drawing is repeated once for each band of the bounds
 * around the hole, clipped to that band, so nothing is drawn inside the hole. Shaped text comes
 * from TextLayoutCache and decoded images from TextureCache. editor draws the entry child where
 * the field stands in this frame. Pushes map to snapshot pushes and pop to gtk_snapshot_pop, so
 * callers must keep them balanced.
 */
#include "platform/gtk/render/snapshot_canvas.h"

#include <vector>

#include <gtk/gtk.h>

#include "platform/gtk/render/text_layout_cache.h"
#include "platform/gtk/render/texture_cache.h"

namespace platform::gtk {

namespace {

graphene_rect_t toGraphene(Rect rect) {
    graphene_rect_t out;
    graphene_rect_init(&out, static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                       static_cast<float>(rect.width()), static_cast<float>(rect.height()));
    return out;
}

// Components are passed through unscaled as floats; GdkRGBA expects each from 0 to 1.
GdkRGBA toRgba(Color color) {
    return {static_cast<float>(color.red), static_cast<float>(color.green), static_cast<float>(color.blue),
            static_cast<float>(color.alpha)};
}

// The same radius is used for all four corners.
GskRoundedRect rounded(Rect rect, double radius) {
    graphene_rect_t bounds = toGraphene(rect);
    GskRoundedRect out;
    gsk_rounded_rect_init_from_rect(&out, &bounds, static_cast<float>(radius));
    return out;
}

// The parts of `bounds` outside `hole`: the bands above and below it and the pieces at its sides.
std::vector<Rect> around(Rect bounds, Rect hole) {
    // Example: bounds (0,0,100,100) and hole (20,30,40,10) give a top band (0,0,100,30), a bottom
    // band (0,40,100,60), and side pieces (0,30,20,10) and (60,30,40,10). The side pieces span
    // only the hole's rows, so no two parts overlap.
    std::vector<Rect> parts;
    auto add = [&parts](double x, double y, double w, double h) {
        // Parts of zero or negative size are dropped, for instance when the hole touches or goes
        // past an edge of the bounds.
        if (w > 0 && h > 0) parts.emplace_back(x, y, w, h);
    };
    add(bounds.x(), bounds.y(), bounds.width(), hole.y() - bounds.y());
    add(bounds.x(), hole.maxY(), bounds.width(), bounds.maxY() - hole.maxY());
    add(bounds.x(), hole.y(), hole.x() - bounds.x(), hole.height());
    add(hole.maxX(), hole.y(), bounds.maxX() - hole.maxX(), hole.height());
    return parts;
}

}  // namespace

SnapshotCanvas::SnapshotCanvas(GtkSnapshot* snapshot, GtkWidget* widget, TextureCache& textures, TextLayoutCache& texts,
                               Rect bounds, GtkWidget* editor)
    : snapshot_(snapshot), widget_(widget), editor_(editor), textures_(textures), texts_(texts), bounds_(bounds) {}

template <class Draw>
void SnapshotCanvas::outsideHole(const Draw& draw) {
    if (!hole_) {
        draw();
        return;
    }
    // `draw` can run up to four times, so it must append the same nodes on every run.
    for (const Rect& part : around(bounds_, *hole_)) {
        graphene_rect_t clip = toGraphene(part);
        gtk_snapshot_push_clip(snapshot_, &clip);
        draw();
        gtk_snapshot_pop(snapshot_);
    }
}

template <class Draw>
void SnapshotCanvas::movedTo(Point origin, const Draw& draw) {
    // Save and restore keep the translation from affecting anything appended after `draw`.
    gtk_snapshot_save(snapshot_);
    graphene_point_t point;
    graphene_point_init(&point, static_cast<float>(origin.x), static_cast<float>(origin.y));
    gtk_snapshot_translate(snapshot_, &point);
    draw();
    gtk_snapshot_restore(snapshot_);
}

void SnapshotCanvas::fill(Rect rect, Color color, double cornerRadius) {
    // Invisible or empty fills add no nodes.
    if (color.alpha <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
    outsideHole([&] {
        GdkRGBA rgba = toRgba(color);
        graphene_rect_t area = toGraphene(rect);
        // A square-cornered fill is one colour node; a rounded fill clips that same node to the
        // rounded shape.
        if (cornerRadius <= 0) {
            gtk_snapshot_append_color(snapshot_, &rgba, &area);
            return;
        }
        GskRoundedRect shape = rounded(rect, cornerRadius);
        gtk_snapshot_push_rounded_clip(snapshot_, &shape);
        gtk_snapshot_append_color(snapshot_, &rgba, &area);
        gtk_snapshot_pop(snapshot_);
    });
}

void SnapshotCanvas::border(Rect rect, double cornerRadius, double width, Color color) {
    if (width <= 0 || color.alpha <= 0) return;
    outsideHole([&] {
        GskRoundedRect outline = rounded(rect, cornerRadius);
        // GTK takes one width and one colour per side; all four get the same value.
        const float widths[4] = {static_cast<float>(width), static_cast<float>(width), static_cast<float>(width),
                                 static_cast<float>(width)};
        const GdkRGBA rgba = toRgba(color);
        const GdkRGBA colors[4] = {rgba, rgba, rgba, rgba};
        gtk_snapshot_append_border(snapshot_, &outline, widths, colors);
    });
}

void SnapshotCanvas::shadow(Rect rect, double cornerRadius, Color color, Size offset, double blurRadius) {
    if (color.alpha <= 0) return;
    outsideHole([&] {
        GskRoundedRect outline = rounded(rect, cornerRadius);
        const GdkRGBA rgba = toRgba(color);
        // The shadow is given no spread, only the offset and blur.
        gtk_snapshot_append_outset_shadow(snapshot_, &outline, &rgba, static_cast<float>(offset.width),
                                          static_cast<float>(offset.height), 0, static_cast<float>(blurRadius));
    });
}

void SnapshotCanvas::image(const Image& image, Rect rect) {
    GdkTexture* texture = textures_.texture(image);
    // A null texture means the image has no source or could not be decoded; nothing is drawn.
    if (!texture || rect.width() <= 0 || rect.height() <= 0) return;
    outsideHole([&] {
        graphene_rect_t area = toGraphene(rect);
        gtk_snapshot_append_texture(snapshot_, texture, &area);
    });
}

void SnapshotCanvas::text(const std::string& text, const TextStyle& style, Rect box) {
    if (text.empty() || style.color.alpha <= 0) return;
    const double layoutWidth = layoutWidthIn(style, box);
    const bool clipped = layoutWidth <= 0;  // one unwrapped line, placed by hand
    // The layout is built or reused by the cache; its colour is applied at draw time, so one
    // layout serves every colour.
    PangoLayout* laidOut = texts_.layout(text, style, layoutWidth);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(laidOut, &width, &height);
    double x = box.x();
    // Only an unwrapped line is aligned by hand; a wrapped layout is aligned by Pango within the
    // box width. Example: box width 100 and text width 60 move x by 20 for Center and by 40 for
    // Right. A text wider than the box moves left of it, and the clip cuts both sides.
    if (clipped && style.alignment == TextAlignment::Center) x += (box.width() - width) / 2;
    if (clipped && style.alignment == TextAlignment::Right) x += box.width() - width;
    // The text is centred vertically: a layout 20 high in a box 40 high starts 10 below the box's
    // top.
    const double y = box.y() + (box.height() - height) / 2;
    const GdkRGBA rgba = toRgba(style.color);
    outsideHole([&] {
        // An unwrapped line is clipped to its box. A wrapped layout is clipped to the box's
        // columns and its own rows, so it may reach above and below a box that is shorter than it.
        graphene_rect_t clip = toGraphene(clipped ? box : Rect(box.x(), y, box.width(), height));
        gtk_snapshot_push_clip(snapshot_, &clip);
        movedTo({x, y}, [&] { gtk_snapshot_append_layout(snapshot_, laidOut, &rgba); });
        gtk_snapshot_pop(snapshot_);
    });
}

Size SnapshotCanvas::textSize(const std::string& text, const TextStyle& style, double maxWidth) {
    return texts_.size(text, style, maxWidth);
}

void SnapshotCanvas::editor(Rect rect) {
    // There is nothing to draw while the editor is absent or hidden.
    if (!editor_ || !gtk_widget_get_visible(editor_)) return;
    // Drawn where the field stands in this frame, even before the entry's allocation has followed it.
    graphene_rect_t allocated;
    // Without bounds relative to this widget, there is no offset to draw the entry at.
    if (!gtk_widget_compute_bounds(editor_, widget_, &allocated)) return;
    // gtk_widget_snapshot_child draws at the entry's allocation, so the shift is the difference.
    // Example: field at (50,100) and entry allocated at (40,90) give a shift of (10,10).
    const Point shift{rect.x() - allocated.origin.x, rect.y() - allocated.origin.y};
    outsideHole([&] { movedTo(shift, [&] { gtk_widget_snapshot_child(widget_, editor_, snapshot_); }); });
}

// It stays open until the matching pop.
void SnapshotCanvas::pushOpacity(double alpha) { gtk_snapshot_push_opacity(snapshot_, alpha); }

void SnapshotCanvas::pushClip(Rect rect, double cornerRadius) {
    // A positive radius uses a rounded clip; otherwise a plain rectangle clip.
    if (cornerRadius > 0) {
        GskRoundedRect shape = rounded(rect, cornerRadius);
        gtk_snapshot_push_rounded_clip(snapshot_, &shape);
        return;
    }
    graphene_rect_t clip = toGraphene(rect);
    gtk_snapshot_push_clip(snapshot_, &clip);
}

void SnapshotCanvas::pop() { gtk_snapshot_pop(snapshot_); }

}  // namespace platform::gtk
