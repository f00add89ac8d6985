#pragma once
// The view tree. It is the truth in every backend: the headless backend lets tests inspect and tap
// it, the desktop backend mirrors it into widgets. Views are shared: a controller keeps its own
// references to views that also sit in the tree, as on the phone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"

namespace platform {

class TapGestureRecognizer;
class Window;

class View : public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect frame() const { return frame_; }
    // Inside an animation (platform/views/animation.h) the new frame and alpha are the model values at
    // once, while the presentation values below move towards them on the run loop's clock.
    virtual void setFrame(Rect frame);
    Rect bounds() const { return Rect(0, 0, frame_.width(), frame_.height()); }

    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool hidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; }
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    bool userInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }

    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c) { borderColor_ = c; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool c) { clipsToBounds_ = c; }
    // The layer's shadow; an opacity of 0 draws none.
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { shadowOffset_ = offset; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { shadowRadius_ = r; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { shadowOpacity_ = o; }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color c) { shadowColor_ = c; }

    // What the screen shows now: the model value, or the in-between value of a running animation.
    double presentationAlpha() const;
    Rect presentationFrame() const;
    // Whether an animation still moves the presentation values on the clock.
    bool presentationMoving() const;

    // Subviews in z-order, back to front.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    void addSubview(const std::shared_ptr<View>& view);  // moves it to the front; takes it from its old parent
    void insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index);
    // Leaving a window ends editing in a field of the removed branch.
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    // Whether `view` is this view or lies below it.
    bool isDescendantOf(const View* view) const;

    // Depth-first search of this view and its descendants.
    View* viewWithTag(long tag);
    // Visible on screen: it and every ancestor not hidden and not fully transparent (neither now nor
    // at the end of a running fade), and the top ancestor is a window.
    bool isVisible() const;
    // This view's frame in the coordinates of its top ancestor.
    Rect frameInRoot() const;
    // The window at the top of this view's branch; nullptr when the branch hangs in no window.
    Window* window() const;

    // Tap recognisers fire, in the order added, for a tap that reaches this view (see Window::tap).
    void addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const TapGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<TapGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Ends editing in the field that is first responder when it lies in this branch. Without
    // `force` the field's delegate may refuse. Returns whether no field of the branch edits now.
    bool endEditing(bool force);

    // A tap that hit this view. A control acts on it and answers true, which ends the tap; a plain
    // view answers false, so the tap goes on to the recognisers of this view and its ancestors.
    virtual bool handleTap() { return false; }

    // Called after this view was put into a new superview (the phone loads a table's rows then).
    virtual void didMoveToSuperview() {}

    // Name of the view's kind, for tests and the renderer ("View", "Label", "Button", ...).
    virtual const char* kind() const { return "View"; }

private:
    struct Transition {
        double start = 0, duration = 0;
    };

    Rect frame_;
    Color backgroundColor_ = Color::clear();
    double alpha_ = 1.0;
    bool hidden_ = false;
    long tag_ = 0;
    bool userInteractionEnabled_ = true;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    double cornerRadius_ = 0;
    bool clipsToBounds_ = false;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    double shadowOpacity_ = 0;
    Color shadowColor_ = Color::black();
    std::vector<std::shared_ptr<View>> subviews_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<TapGestureRecognizer>> recognizers_;
    // Running animations of alpha and frame: where they started from, and when.
    std::optional<Transition> alphaTransition_, frameTransition_;
    double alphaFrom_ = 1.0;
    Rect frameFrom_;

protected:
    bool isWindow_ = false;  // set by the window, the root of the tree
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace platform
