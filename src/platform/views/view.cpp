/*
 * Keeps a view tree and its implicit animations. Each View owns its subviews through shared_ptrs
 * and points back to its superview with a raw pointer; the destructor clears the back pointers of
 * its children and recognizers. setFrame and setAlpha store the new model value at once. Inside a
 * recording animation they also remember the current presentation value and the timing, and the
 * presentation accessors interpolate linearly by the animation clock. Inserting and removing views
 * keep both links consistent and tell the window when a branch leaves it.
 */
#include "platform/views/view.h"

#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/views/animation.h"
#include "platform/views/tap_gesture.h"
#include "platform/views/window.h"

namespace platform {

namespace {

double progress(double start, double duration) {
    // A duration of zero or less jumps straight to the end value.
    if (duration <= 0) return 1.0;
    double t = (animationClockNow() - start) / duration;
    return std::clamp(t, 0.0, 1.0);
}

// Linear interpolation: between(10, 30, 0.25) = 15.
double between(double from, double to, double t) { return from + (to - from) * t; }

}  // namespace

View::View(Rect frame) : frame_(frame) {}

View::~View() {
    for (auto& child : subviews_) child->superview_ = nullptr;
    for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
}

void View::setFrame(Rect frame) {
    if (auto timing = recordingAnimation(); timing && timing->duration > 0) {
        // Starting from the presentation frame rather than frame_ lets a new animation take over
        // mid-flight without a jump.
        frameFrom_ = presentationFrame();
        frameTransition_ = Transition{timing->start, timing->duration};
    } else {
        // Without an animation the change shows at once, and any running transition is dropped.
        frameTransition_.reset();
    }
    frame_ = frame;
}

void View::setAlpha(double a) {
    if (auto timing = recordingAnimation(); timing && timing->duration > 0) {
        alphaFrom_ = presentationAlpha();
        alphaTransition_ = Transition{timing->start, timing->duration};
    } else {
        alphaTransition_.reset();
    }
    alpha_ = a;
}

double View::presentationAlpha() const {
    if (!alphaTransition_) return alpha_;
    return between(alphaFrom_, alpha_, progress(alphaTransition_->start, alphaTransition_->duration));
}

Rect View::presentationFrame() const {
    if (!frameTransition_) return frame_;
    double t = progress(frameTransition_->start, frameTransition_->duration);
    return Rect(between(frameFrom_.x(), frame_.x(), t), between(frameFrom_.y(), frame_.y(), t),
                between(frameFrom_.width(), frame_.width(), t), between(frameFrom_.height(), frame_.height(), t));
}

bool View::presentationMoving() const {
    auto moving = [](const std::optional<Transition>& transition) {
        return transition && progress(transition->start, transition->duration) < 1.0;
    };
    return moving(alphaTransition_) || moving(frameTransition_);
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubviewAt(view, static_cast<std::size_t>(-1)); }

void View::insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view) return;
    // The check runs before any link changes, so trying to add an ancestor under its own
    // descendant leaves the tree as it was.
    if (view.get() == this || isDescendantOf(view.get())) {
        log("View: a view cannot hang below itself; not added");
        return;
    }
    bool newParent = view->superview_ != this;
    if (newParent) {
        if (view->superview_) view->removeFromSuperview();
        view->superview_ = this;
    } else {
        // Re-adding to the same parent moves the view: the old entry is erased first so it appears
        // once, and didMoveToSuperview is not sent.
        subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    }
    // The index is clamped, so addSubview's size_t(-1) means append.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    if (newParent) view->didMoveToSuperview();
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // The window is read before unlinking, because afterwards this view no longer reaches it.
    Window* formerWindow = window();
    auto& siblings = superview_->subviews_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const ViewPtr& v) { return v.get() == this; });
    std::shared_ptr<View> self;  // keeps this view alive until the end of this call
    if (it != siblings.end()) {
        // Moving the owning pointer out keeps this view alive while branchLeft runs, even if the
        // superview held its last reference.
        self = std::move(*it);
        siblings.erase(it);
    }
    superview_ = nullptr;
    if (formerWindow) formerWindow->branchLeft(*this);
}

void View::bringSubviewToFront(View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const ViewPtr& v) { return v.get() == view; });
    // rotate moves the found view to the last position and keeps the other views in their order.
    if (it != subviews_.end()) std::rotate(it, it + 1, subviews_.end());
}

bool View::isDescendantOf(const View* view) const {
    // The loop starts at the view itself, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

View* View::viewWithTag(long tag) {
    // Depth-first, checking the view itself first: when tags repeat, the first match in subview
    // order wins.
    if (tag_ == tag) return this;
    for (auto& child : subviews_)
        if (View* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

bool View::isVisible() const {
    for (const View* v = this; v; v = v->superview_) {
        // A view fading in counts from its first moment, one fading out until its last.
        if (v->hidden_ || (v->alpha_ <= 0 && v->presentationAlpha() <= 0)) return false;
        // The chain must end at a window; a detached tree is never visible.
        if (!v->superview_) return v->isWindow_;
    }
    return false;
}

Rect View::frameInRoot() const {
    Rect r = frame_;
    // The loop stops before the topmost ancestor, so the root's own origin is left out: a view at
    // (5, 5) inside a child at (10, 20) of the root gives (15, 25).
    for (const View* p = superview_; p && p->superview_; p = p->superview_) {
        r.origin.x += p->frame_.x();
        r.origin.y += p->frame_.y();
    }
    return r;
}

Window* View::window() const {
    const View* top = this;
    while (top->superview_) top = top->superview_;
    // Only a root flagged isWindow_ is cast to Window; any other root yields nullptr.
    return top->isWindow_ ? static_cast<Window*>(const_cast<View*>(top)) : nullptr;
}

void View::addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->view_ == this) return;
    // A recognizer hangs on one view at a time, so attaching it elsewhere first detaches it from
    // its old view.
    if (recognizer->view_) recognizer->view_->removeGestureRecognizer(recognizer.get());
    recognizer->view_ = this;
    recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const TapGestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [recognizer](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

bool View::endEditing(bool force) {
    Window* w = window();
    // With no window there is no editing to end, so the answer is true.
    return w ? w->endEditingIn(*this, force) : true;
}

}  // namespace platform
