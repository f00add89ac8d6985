#include "platform/gtk/render/view_painter.h"

#include <functional>

#include "platform/views/window.h"
#include "platform/web/web_view.h"

namespace platform::gtk {

namespace {

// Below this a view is as good as transparent, and is neither painted nor hit on the phone.
constexpr double kInvisibleAlpha = 0.01;

bool showsAtAll(const View& view) { return !view.hidden() && view.presentationAlpha() > kInvisibleAlpha; }

Rect placed(const View& view, Point parentOrigin) {
    const Rect frame = view.presentationFrame();
    return Rect(parentOrigin.x + frame.x(), parentOrigin.y + frame.y(), frame.width(), frame.height());
}

Point windowOrigin(const Window& window) {
    const Rect frame = window.presentationFrame();
    return {-frame.x(), -frame.y()};
}

}  // namespace

std::optional<Rect> ViewPainter::webViewRect(const Window& window) {
    std::function<std::optional<Rect>(const View&, Point)> find = [&](const View& view,
                                                                      Point parentOrigin) -> std::optional<Rect> {
        if (!showsAtAll(view)) return std::nullopt;
        const Rect frame = placed(view, parentOrigin);
        if (dynamic_cast<const WebView*>(&view)) return frame;
        for (const auto& subview : view.subviews())
            if (auto found = find(*subview, frame.origin)) return found;
        return std::nullopt;
    };
    return find(window, windowOrigin(window));
}

void ViewPainter::paintWindow(const Window& window) {
    canvas_.setHole(webViewRect(window));
    paint(window, windowOrigin(window));
    canvas_.setHole(std::nullopt);
}

void ViewPainter::paint(const View& view, Point parentOrigin) {
    if (view.presentationMoving()) sawMotion_ = true;
    if (!showsAtAll(view)) return;
    const Rect frame = placed(view, parentOrigin);
    if (dynamic_cast<const WebView*>(&view)) {
        // The web widget shows here; what follows lies in front of it.
        canvas_.setHole(std::nullopt);
        return;
    }
    const double alpha = view.presentationAlpha();
    const bool group = alpha < 1.0;
    if (group) canvas_.pushOpacity(alpha);
    if (view.shadowOpacity() > 0) {
        const Color shadow = view.shadowColor();
        // The phone's shadow radius is about half the width of the blur it gives.
        canvas_.shadow(frame, view.cornerRadius(), shadow.withAlpha(shadow.alpha * view.shadowOpacity()),
                       view.shadowOffset(), view.shadowRadius() * 2);
    }
    canvas_.fill(frame, view.backgroundColor(), view.cornerRadius());
    if (view.clipsToBounds()) canvas_.pushClip(frame, view.cornerRadius());
    paintContent(view, frame);
    for (const auto& subview : view.subviews()) paint(*subview, frame.origin);
    paintOverSubviews(view, frame);
    if (view.clipsToBounds()) canvas_.pop();
    // The border lies over the subviews, as the phone's layer border does.
    canvas_.border(frame, view.cornerRadius(), view.borderWidth(), view.borderColor());
    if (group) canvas_.pop();
}

}  // namespace platform::gtk
