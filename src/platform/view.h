#pragma once
// The view tree. It is the truth in every backend: the headless backend lets tests inspect and tap
// it, the desktop backend mirrors it into widgets. Views are shared: a controller keeps its own
// references to views that also sit in the tree, as on the phone.
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class View : public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect frame() const { return frame_; }
    virtual void setFrame(Rect frame) { frame_ = frame; }
    Rect bounds() const { return Rect(0, 0, frame_.width(), frame_.height()); }

    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a; }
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

    // Subviews in z-order, back to front.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    void addSubview(const std::shared_ptr<View>& view);  // moves it to the front; takes it from its old parent
    void insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(View* view);

    // Depth-first search of this view and its descendants.
    View* viewWithTag(long tag);
    // Visible on screen: it and every ancestor not hidden and not fully transparent, and the
    // top ancestor is a window.
    bool isVisible() const;
    // This view's frame in the coordinates of its top ancestor.
    Rect frameInRoot() const;

    // Name of the view's kind, for tests and the renderer ("View", "Label", "Button", ...).
    virtual const char* kind() const { return "View"; }

private:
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
    std::vector<std::shared_ptr<View>> subviews_;
    View* superview_ = nullptr;

protected:
    bool isWindow_ = false;  // set by the window, the root of the tree
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace platform
