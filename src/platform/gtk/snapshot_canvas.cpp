/*
 * Draws the Canvas primitives as GTK snapshot render nodes, with Pango laying out the text. An
 * optional hole set by setHole is left untouched: each drawing method runs its draw through
 * outsideHole, which repeats it clipped to each part of the bounds around the hole. Images come
 * decoded from the shared TextureCache. pushOpacity and pushClip each open one snapshot level that
 * the caller must close with pop.
 */
#include "platform/gtk/snapshot_canvas.h"

#include <vector>

#include <gtk/gtk.h>

#include "platform/gtk/texture_cache.h"

namespace platform::gtk {

namespace {

graphene_rect_t toGraphene(Rect rect) {
    graphene_rect_t out;
    graphene_rect_init(&out, static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                       static_cast<float>(rect.width()), static_cast<float>(rect.height()));
    return out;
}

GdkRGBA toRgba(Color color) {
    return {static_cast<float>(color.red), static_cast<float>(color.green), static_cast<float>(color.blue),
            static_cast<float>(color.alpha)};
}

GskRoundedRect rounded(Rect rect, double radius) {
    graphene_rect_t bounds = toGraphene(rect);
    GskRoundedRect out;
    gsk_rounded_rect_init_from_rect(&out, &bounds, static_cast<float>(radius));
    return out;
}

// The parts of `bounds` outside `hole`: the bands above and below it and the pieces at its sides.
std::vector<Rect> around(Rect bounds, Rect hole) {
    // Example: bounds (0,0,100,100) and hole (20,30,40,10) give the band (0,0,100,30) above,
    // (0,40,100,60) below, (0,30,20,10) left and (60,30,40,10) right.
    std::vector<Rect> parts;
    auto add = [&parts](double x, double y, double w, double h) {
        // Parts with no width or height, as when the hole touches or passes an edge, are dropped.
        if (w > 0 && h > 0) parts.emplace_back(x, y, w, h);
    };
    add(bounds.x(), bounds.y(), bounds.width(), hole.y() - bounds.y());
    add(bounds.x(), hole.maxY(), bounds.width(), bounds.maxY() - hole.maxY());
    add(bounds.x(), hole.y(), hole.x() - bounds.x(), hole.height());
    add(hole.maxX(), hole.y(), bounds.maxX() - hole.maxX(), hole.height());
    return parts;
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center: return PANGO_ALIGN_CENTER;
    case TextAlignment::Right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
    }
}

PangoEllipsizeMode ellipsis(LineBreakMode mode) {
    switch (mode) {
    case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
    }
}

}  // namespace

SnapshotCanvas::SnapshotCanvas(GtkSnapshot* snapshot, GtkWidget* widget, TextureCache& textures, Rect bounds)
    : snapshot_(snapshot), widget_(widget), textures_(textures), bounds_(bounds) {}

// The parts do not overlap, so a translucent draw is never doubled; the draw just runs up to four
// times.
template <class Draw>
void SnapshotCanvas::outsideHole(const Draw& draw) {
    if (!hole_) {
        draw();
        return;
    }
    for (const Rect& part : around(bounds_, *hole_)) {
        graphene_rect_t clip = toGraphene(part);
        gtk_snapshot_push_clip(snapshot_, &clip);
        draw();
        gtk_snapshot_pop(snapshot_);
    }
}

void SnapshotCanvas::fill(Rect rect, Color color, double cornerRadius) {
    // Invisible colours and empty rectangles add no node at all.
    if (color.alpha <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
    outsideHole([&] {
        GdkRGBA rgba = toRgba(color);
        graphene_rect_t area = toGraphene(rect);
        if (cornerRadius <= 0) {
            gtk_snapshot_append_color(snapshot_, &rgba, &area);
            return;
        }
        GskRoundedRect shape = rounded(rect, cornerRadius);
        // Rounded corners come from clipping a plain colour node to the rounded shape.
        gtk_snapshot_push_rounded_clip(snapshot_, &shape);
        gtk_snapshot_append_color(snapshot_, &rgba, &area);
        gtk_snapshot_pop(snapshot_);
    });
}

void SnapshotCanvas::border(Rect rect, double cornerRadius, double width, Color color) {
    if (width <= 0 || color.alpha <= 0) return;
    outsideHole([&] {
        GskRoundedRect outline = rounded(rect, cornerRadius);
        // Every side gets the same width and colour; a corner radius of 0 gives square corners.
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
        // Spread is fixed at 0, so the shadow only offsets and blurs the outline.
        gtk_snapshot_append_outset_shadow(snapshot_, &outline, &rgba, static_cast<float>(offset.width),
                                          static_cast<float>(offset.height), 0, static_cast<float>(blurRadius));
    });
}

void SnapshotCanvas::image(const Image& image, Rect rect) {
    GdkTexture* texture = textures_.texture(image);
    // An image without a file, or one that cannot be decoded, draws nothing.
    if (!texture || rect.width() <= 0 || rect.height() <= 0) return;
    outsideHole([&] {
        graphene_rect_t area = toGraphene(rect);
        gtk_snapshot_append_texture(snapshot_, texture, &area);
    });
}

PangoLayout* SnapshotCanvas::layout(const std::string& text, const TextStyle& style, double width) {
    PangoLayout* layout = gtk_widget_create_pango_layout(widget_, text.c_str());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Sans");
    // Set as an absolute size in device units, so pointSize is used as pixels rather than
    // typographic points.
    pango_font_description_set_absolute_size(font, style.font.pointSize * PANGO_SCALE);
    pango_font_description_set_weight(font, style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // Without a width, no wrap, alignment or ellipsis applies; text() positions such a line
    // itself.
    if (width <= 0) return layout;
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
    pango_layout_set_justify(layout, style.alignment == TextAlignment::Justified);
    pango_layout_set_wrap(layout, style.lineBreak == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    if (style.lines == 1) {
        pango_layout_set_ellipsize(layout, ellipsis(style.lineBreak));
    } else if (style.lines > 1) {
        // A negative height limits the layout to that many lines per paragraph, ellipsizing the
        // last; lines of 0 leaves the text unlimited.
        pango_layout_set_height(layout, -style.lines);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    return layout;
}

void SnapshotCanvas::text(const std::string& text, const TextStyle& style, Rect box) {
    if (text.empty() || style.color.alpha <= 0) return;
    // One line that is clipped rather than shortened is laid out unwrapped and placed by hand.
    const bool clipped = style.lines == 1 && ellipsis(style.lineBreak) == PANGO_ELLIPSIZE_NONE;
    PangoLayout* laidOut = layout(text, style, clipped ? 0 : box.width());
    int width = 0, height = 0;
    pango_layout_get_pixel_size(laidOut, &width, &height);
    double x = box.x();
    // Example: box width 100 and text width 60 move x by 20 when centred and by 40 when
    // right-aligned; wider text moves left and the box clip cuts both sides.
    if (clipped && style.alignment == TextAlignment::Center) x += (box.width() - width) / 2;
    if (clipped && style.alignment == TextAlignment::Right) x += box.width() - width;
    // Centred vertically in the box; taller text starts above the box's top.
    const double y = box.y() + (box.height() - height) / 2;
    const GdkRGBA rgba = toRgba(style.color);
    outsideHole([&] {
        // Wrapped text is clipped to its own laid-out height, not to the box's height.
        graphene_rect_t clip = toGraphene(clipped ? box : Rect(box.x(), y, box.width(), height));
        gtk_snapshot_push_clip(snapshot_, &clip);
        gtk_snapshot_save(snapshot_);
        graphene_point_t origin;
        graphene_point_init(&origin, static_cast<float>(x), static_cast<float>(y));
        gtk_snapshot_translate(snapshot_, &origin);
        gtk_snapshot_append_layout(snapshot_, laidOut, &rgba);
        gtk_snapshot_restore(snapshot_);
        gtk_snapshot_pop(snapshot_);
    });
    // Freed only after outsideHole, since every part draws the same layout.
    g_object_unref(laidOut);
}

Size SnapshotCanvas::textSize(const std::string& text, const TextStyle& style, double maxWidth) {
    // Empty text measures as zero without building a layout.
    if (text.empty()) return {};
    PangoLayout* laidOut = layout(text, style, maxWidth);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(laidOut, &width, &height);
    g_object_unref(laidOut);
    return {static_cast<double>(width), static_cast<double>(height)};
}

void SnapshotCanvas::pushOpacity(double alpha) { gtk_snapshot_push_opacity(snapshot_, alpha); }

// Each push here needs one matching pop.
void SnapshotCanvas::pushClip(Rect rect, double cornerRadius) {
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
