/*
 * A window is the root of a view tree. It keeps the root controller's view at the back, tracks the
 * editing text field through a weak reference, and routes taps. A tap first finds the frontmost
 * view under the point by a recursive hit test. It then walks up the superview chain, offering the
 * tap to handleTap and to enabled recognisers. Key-window state lives in the shared Application
 * and is set only while a launch runs.
 */
#include "platform/views/window.h"

#include "platform/runtime/log.h"
#include "platform/runtime/running_launch.h"
#include "platform/views/application.h"
#include "platform/views/tap_gesture.h"
#include "platform/views/text_field.h"
#include "platform/views/view_controller.h"

namespace platform {

namespace {

// Children are tried front to back, in reverse subview order, with the point shifted into each
// child's coordinates. For example, point (50,40) over a child at (30,10) becomes (20,30). A view
// hit by no child is itself the hit. Alpha below 0.01 counts as transparent.
View* hitTestIn(View& view, Point point) {
    // As on the phone, touches go by the model values, not by what a running animation shows.
    if (view.hidden() || view.alpha() < 0.01 || !view.userInteractionEnabled()) return nullptr;
    // This check comes before the children, so a child reaching outside its parent's bounds cannot
    // be hit there.
    if (!view.bounds().contains(point)) return nullptr;
    const auto& children = view.subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        View& child = **it;
        Point inChild{point.x - child.frame().x(), point.y - child.frame().y()};
        if (View* hit = hitTestIn(child, inChild)) return hit;
    }
    return &view;
}

}  // namespace

Window::Window(Rect frame) : View(frame) {
    isWindow_ = true;
    setHidden(true);
}

Window::~Window() {
    // The field's editing flag is cleared directly rather than through finishEditing.
    if (auto field = firstResponder_.lock()) field->editing_ = false;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // The old root's view is removed only while it still sits directly in this window. view()
    // loads nothing here, because isViewLoaded was checked.
    if (root_ && root_->isViewLoaded() && root_->view()->superview() == this) root_->view()->removeFromSuperview();
    root_ = std::move(controller);
    if (!root_) return;
    const ViewPtr& view = root_->view();
    view->setFrame(bounds());
    // Index 0 puts the root view behind whatever already sits in the window, such as presented
    // controllers' views.
    insertSubviewAt(view, 0);
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKey();
}

void Window::makeKey() {
    // weak_from_this is empty for a window not owned by a shared_ptr, so such a window cannot
    // become key.
    auto self = std::static_pointer_cast<Window>(weak_from_this().lock());
    if (!self) {
        log("Window: only a window made with make_shared can become key");
        return;
    }
    if (launchRunning()) Application::shared().setKeyWindow(self);
}

bool Window::isKeyWindow() const { return launchRunning() && Application::shared().keyWindow() == this; }

TextField* Window::firstResponder() const {
    auto field = firstResponder_.lock();
    // A field that no longer edits counts as no first responder, even while the weak reference is
    // alive.
    return field && field->editing_ ? field.get() : nullptr;
}

View* Window::hitTest(Point point) { return hitTestIn(*this, point); }

View* Window::tap(Point point) {
    for (View* view = hitTest(point); view; view = view->superview()) {
        // Keeps the view alive while its handleTap or recognisers run, in case they take it out of
        // the tree.
        auto keepAlive = view->weak_from_this().lock();
        if (view->handleTap()) return view;
        // The enabled recognisers are copied first, so a recogniser that adds or removes
        // recognisers while firing does not disturb the loop.
        std::vector<std::shared_ptr<TapGestureRecognizer>> recognizers;
        for (const auto& r : view->gestureRecognizers())
            if (r->enabled()) recognizers.push_back(r);
        if (!recognizers.empty()) {
            for (auto& r : recognizers) r->fire();
            return view;
        }
    }
    return nullptr;
}

void Window::branchLeft(View& branch) {
    TextField* field = firstResponder();
    if (field && field->isDescendantOf(&branch)) {
        // The reference is reset before finishEditing, so the field no longer counts as first
        // responder while it finishes.
        firstResponder_.reset();
        field->finishEditing();
    }
}

bool Window::endEditingIn(const View& branch, bool force) {
    TextField* field = firstResponder();
    // No editing field in the branch means there is nothing to end, which counts as success.
    if (!field || !field->isDescendantOf(&branch)) return true;
    if (!force) return field->resignFirstResponder();
    firstResponder_.reset();
    field->finishEditing();
    return true;
}

}  // namespace platform
