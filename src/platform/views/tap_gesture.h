#pragma once
// A tap recogniser attached to a view: it fires for taps that reach its view without being taken
// by a control on the way (see Window::tap).
#include <functional>
#include <utility>

namespace platform {

class View;

class TapGestureRecognizer {
public:
    using Action = std::function<void(TapGestureRecognizer&)>;
    explicit TapGestureRecognizer(Action action) : action_(std::move(action)) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    // The view it is attached to; nullptr when none.
    View* view() const { return view_; }

    void fire() {
        if (enabled_ && action_) action_(*this);
    }

private:
    friend class View;
    Action action_;
    bool enabled_ = true;
    View* view_ = nullptr;
};

}  // namespace platform
