#include "platform/gtk/render/view_geometry.h"

#include <algorithm>

namespace platform::gtk {

Rect windowFrameOf(const View& view) {
    Rect frame = view.presentationFrame();
    double x = frame.x(), y = frame.y();
    // The top ancestor is the window itself: its own origin does not count.
    for (const View* parent = view.superview(); parent && parent->superview(); parent = parent->superview()) {
        x += parent->presentationFrame().x();
        y += parent->presentationFrame().y();
    }
    return Rect(x, y, frame.width(), frame.height());
}

double windowAlphaOf(const View& view) {
    double alpha = 1;
    for (const View* v = &view; v; v = v->superview()) {
        if (v->hidden()) return 0;
        alpha *= v->presentationAlpha();
    }
    return alpha;
}

Rect textRectOf(const TextField& field) {
    const Rect bounds = field.bounds();
    const double padding = field.borderStyle() == TextBorderStyle::None ? 0 : 7;
    double left = padding, right = bounds.width() - padding;
    // An accessory view takes its part of the field while it shows (it is a subview then).
    if (const auto& view = field.leftView(); view && view->superview() == &field)
        left = std::max(left, view->frame().maxX());
    if (const auto& view = field.rightView(); view && view->superview() == &field)
        right = std::min(right, view->frame().x());
    return Rect(left, 0, std::max(0.0, right - left), bounds.height());
}

Rect textRectIn(const TextField& field, Rect frame) {
    const Rect text = textRectOf(field);
    return Rect(frame.x() + text.x(), frame.y() + text.y(), text.width(), text.height());
}

}  // namespace platform::gtk
