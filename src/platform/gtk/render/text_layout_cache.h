#pragma once
// Shaped texts of the views, kept between frames: a text is laid out once and drawn from its
// layout again until it changes or leaves the screen. Shaping (CJK text above all) is the dear part
// of a paint; with the layouts made ahead, a frame only draws.
#include <map>
#include <string>
#include <tuple>

#include "platform/gtk/render/canvas.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _PangoLayout PangoLayout;

namespace platform::gtk {

// The width a text drawn in `box` is laid out within: 0 for one line that is clipped rather than
// shortened (laid out unwrapped and placed by hand), else the box's.
double layoutWidthIn(const TextStyle& style, Rect box);

class TextLayoutCache {
public:
    // `widget` gives the Pango context (its fonts and resolution); it outlives the cache.
    explicit TextLayoutCache(GtkWidget* widget) : widget_(widget) {}
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // The layout of `text` in `style` within `width` (<= 0: one unwrapped line); owned by the
    // cache, valid until the sweep after the next one. The colour is not part of it.
    PangoLayout* layout(const std::string& text, const TextStyle& style, double width);
    // The size of that layout in points; nothing for an empty text.
    Size size(const std::string& text, const TextStyle& style, double width);
    // Drops the layouts not asked for since the last sweep.
    void sweep();

private:
    using Key = std::tuple<std::string, double, bool, TextAlignment, int, LineBreakMode, double>;
    struct Entry {
        PangoLayout* layout = nullptr;
        bool used = true;
    };

    GtkWidget* widget_;
    std::map<Key, Entry> layouts_;
};

}  // namespace platform::gtk
