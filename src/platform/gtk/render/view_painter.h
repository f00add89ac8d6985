#pragma once
// Paints a window's view tree onto a canvas, back to front, the way the phone composes views:
// shadow, background (rounded by the corner radius), the view's own content, its subviews (clipped when it
// clips to bounds), then its border; alpha applies to the view with everything in it. Presentation
// values are used, so running animations show. The web view is not painted: the real web widget
// lies under the canvas, so whatever comes before the web view leaves the web view's area free.
#include <optional>

#include "platform/gtk/render/canvas.h"
#include "platform/views/view.h"

namespace platform {
class Button;
class ImageView;
class Label;
class TableView;
class TextField;
class ActivityIndicatorView;
class Window;
}  // namespace platform

namespace platform::gtk {

struct PaintOptions {
    const TextField* editedField = nullptr;  // its text is shown by the editor's entry instead, in its place
    double clock = 0;                        // seconds, for the activity indicator's turn
};

class ViewPainter {
public:
    ViewPainter(Canvas& canvas, PaintOptions options) : canvas_(canvas), options_(options) {}

    // The window at the origin.
    void paintWindow(const Window& window);

    // Where the first visible web view of the tree lies, in window points; nullopt when none shows.
    static std::optional<Rect> webViewRect(const Window& window);

    // Whether something painted is still moving (an animation, a turning activity indicator), so
    // the picture changes by the clock alone.
    bool sawMotion() const { return sawMotion_; }

private:
    void paint(const View& view, Point parentOrigin);
    void paintContent(const View& view, Rect frame);       // between background and subviews
    void paintOverSubviews(const View& view, Rect frame);  // between subviews and border
    void paintLabel(const Label& label, Rect frame);
    void paintButton(const Button& button, Rect frame);
    void paintImageView(const ImageView& view, Rect frame);
    void paintTextField(const TextField& field, Rect frame);
    void paintActivity(const ActivityIndicatorView& indicator, Rect frame);
    void paintTableSeparators(const TableView& table, Rect frame);

    Canvas& canvas_;
    PaintOptions options_;
    bool sawMotion_ = false;
};

}  // namespace platform::gtk
