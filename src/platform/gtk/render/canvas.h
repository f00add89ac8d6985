#pragma once
// What the view painter draws with. The canvases take the same calls: one draws into a GTK
// snapshot, one only fingerprints the calls (a redraw is needed exactly when the fingerprint
// changes), one gets images and texts ready ahead of a frame. Coordinates are window points.
#include <optional>
#include <string>

#include "platform/base/geometry.h"
#include "platform/views/font.h"
#include "platform/views/image.h"

namespace platform::gtk {

struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    int lines = 1;  // 0: as many as the text needs
    LineBreakMode lineBreak = LineBreakMode::TruncateTail;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // While set, nothing is drawn inside `hole`: what lies there is behind the web view.
    virtual void setHole(std::optional<Rect> hole) = 0;

    virtual void fill(Rect rect, Color color, double cornerRadius) = 0;
    virtual void border(Rect rect, double cornerRadius, double width, Color color) = 0;
    // A blurred shadow cast by the (rounded) rectangle, moved by `offset`.
    virtual void shadow(Rect rect, double cornerRadius, Color color, Size offset, double blurRadius) = 0;
    // The image scaled into `rect`.
    virtual void image(const Image& image, Rect rect) = 0;
    // Laid out within the width of `box` and centred in its height.
    virtual void text(const std::string& text, const TextStyle& style, Rect box) = 0;
    virtual Size textSize(const std::string& text, const TextStyle& style, double maxWidth) = 0;
    // The text entry of the field being edited, at `rect`: drawn in the tree's order, so whatever
    // is painted after it covers it.
    virtual void editor(Rect rect) = 0;

    // Each push is undone by one pop, innermost first.
    virtual void pushOpacity(double alpha) = 0;
    virtual void pushClip(Rect rect, double cornerRadius) = 0;
    virtual void pop() = 0;
};

}  // namespace platform::gtk
