/*
 * Builds Pango layouts for view texts and keeps them in a map keyed by the text, every style field
 * except colour, and the width. layout and size share those entries, so measuring a text also
 * prepares it for drawing. sweep is mark-and-drop: entries asked for since the previous sweep
 * survive with their mark cleared, and the rest are released. layoutWidthIn decides when a text is
 * laid out as one unwrapped line.
 */
#include "platform/gtk/render/text_layout_cache.h"

#include <gtk/gtk.h>

namespace platform::gtk {

namespace {

// Left and Justified both map to left; justification is switched on separately in newLayout.
PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

// Wrapping modes have no ellipsis.
PangoEllipsizeMode ellipsisOf(LineBreakMode mode) {
    switch (mode) {
    case LineBreakMode::TruncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

PangoLayout* newLayout(GtkWidget* widget, const std::string& text, const TextStyle& style, double width) {
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, text.c_str());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Sans");
    // The size is absolute, in device units, so one point becomes one Pango pixel whatever the
    // screen resolution.
    pango_font_description_set_absolute_size(font, style.font.pointSize * PANGO_SCALE);
    pango_font_description_set_weight(font, style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // Without a width, no wrapping, alignment or ellipsis is set; the text stays on one line
    // unless it contains line breaks.
    if (width <= 0) return layout;
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
    pango_layout_set_justify(layout, style.alignment == TextAlignment::Justified);
    // Any mode other than CharWrap wraps at words and breaks a word only when it does not fit on a
    // line.
    pango_layout_set_wrap(layout, style.lineBreak == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    if (style.lines == 1) {
        pango_layout_set_ellipsize(layout, ellipsisOf(style.lineBreak));
    } else if (style.lines > 1) {
        pango_layout_set_height(layout, -style.lines);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    // Shaped now, not when first drawn.
    pango_layout_get_pixel_size(layout, nullptr, nullptr);
    return layout;
}

// Whether a line that does not fit is shortened with an ellipsis (else it is wrapped or clipped).
bool truncates(LineBreakMode mode) { return ellipsisOf(mode) != PANGO_ELLIPSIZE_NONE; }

}  // namespace

double layoutWidthIn(const TextStyle& style, Rect box) {
    return style.lines == 1 && !truncates(style.lineBreak) ? 0 : box.width();
}

TextLayoutCache::~TextLayoutCache() {
    for (auto& [key, entry] : layouts_) g_object_unref(entry.layout);
}

PangoLayout* TextLayoutCache::layout(const std::string& text, const TextStyle& style, double width) {
    // The width is compared exactly, so boxes 100 and 100.5 wide get separate entries.
    Key key{text, style.font.pointSize, style.font.bold, style.alignment, style.lines, style.lineBreak, width};
    // A new entry starts marked used, so it survives the next sweep even when it is not asked for
    // again.
    auto [entry, added] = layouts_.try_emplace(std::move(key));
    if (added) entry->second.layout = newLayout(widget_, text, style, width);
    // Reuse marks the entry, so it survives the next sweep.
    entry->second.used = true;
    return entry->second.layout;
}

Size TextLayoutCache::size(const std::string& text, const TextStyle& style, double width) {
    // An empty text is measured as zero size without adding an entry.
    if (text.empty()) return {};
    int pixelWidth = 0, pixelHeight = 0;
    pango_layout_get_pixel_size(layout(text, style, width), &pixelWidth, &pixelHeight);
    return {static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)};
}

void TextLayoutCache::sweep() {
    // Each sweep keeps and unmarks the entries marked since the last one, and releases the rest.
    for (auto entry = layouts_.begin(); entry != layouts_.end();) {
        if (entry->second.used) {
            entry->second.used = false;
            ++entry;
            continue;
        }
        // The layout is released before its entry is erased.
        g_object_unref(entry->second.layout);
        entry = layouts_.erase(entry);
    }
}

}  // namespace platform::gtk
