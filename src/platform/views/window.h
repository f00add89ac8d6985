#pragma once
// A window: the root of a view tree. It holds the root view controller's view, knows which text
// field is first responder, and turns a tap at a point into the action of whatever the player hit.
#include <memory>

#include "platform/views/view.h"

namespace platform {

class TextField;
class ViewController;

class Window : public View {
public:
    // Hidden until made visible, as on the phone.
    explicit Window(Rect frame = {});
    ~Window() override;

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Puts the controller's view (loading it) into the window, filling it.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Becomes the application's key window and shows.
    void makeKeyAndVisible();
    void makeKey();
    bool isKeyWindow() const;

    // The field that edits now; nullptr when none does.
    TextField* firstResponder() const;

    // The frontmost view at `point` (window coordinates) that takes touches: not hidden, not
    // transparent, user interaction enabled along its branch, and the point inside it and inside
    // every ancestor.
    View* hitTest(Point point);
    // A tap at `point`: the hit view and then its ancestors are offered it (View::handleTap); the
    // first that takes it, or the first with tap recognisers (which all fire), ends it. Returns the
    // view that took the tap; nullptr when nothing did.
    View* tap(Point point);

    // For the view tree: a branch left this window, or asks to end editing inside it.
    void branchLeft(View& branch);
    bool endEditingIn(const View& branch, bool force);

    const char* kind() const override { return "Window"; }

private:
    friend class TextField;
    std::shared_ptr<ViewController> root_;
    std::weak_ptr<TextField> firstResponder_;
};

}  // namespace platform
