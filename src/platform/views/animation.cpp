#include "platform/views/animation.h"

#include <algorithm>
#include <utility>

#include "platform/views/application.h"
#include "platform/launch/launch_context.h"

namespace platform {

void ViewAnimator::animate(double duration, const std::function<void()>& changes,
                           std::function<void(bool finished)> completion) {
    open_.push_back({now(), std::max(duration, 0.0)});
    struct Close {
        std::vector<AnimationTiming>& open;
        ~Close() { open.pop_back(); }
    } close{open_};
    if (changes) changes();
    if (completion)
        context_.runLoop().addTimer(std::max(duration, 0.0), false,
                                    [done = std::move(completion)] { done(true); });
}

std::optional<AnimationTiming> ViewAnimator::recording() const {
    if (open_.empty()) return std::nullopt;
    return open_.back();
}

double ViewAnimator::now() const { return context_.runLoop().now(); }

void animateViews(double duration, const std::function<void()>& changes,
                  std::function<void(bool finished)> completion) {
    if (LaunchContext::exists()) {
        LaunchContext::current().application().animator().animate(duration, changes, std::move(completion));
        return;
    }
    if (changes) changes();
    if (completion) completion(true);
}

std::optional<AnimationTiming> recordingAnimation() {
    if (!LaunchContext::exists()) return std::nullopt;
    return LaunchContext::current().application().animator().recording();
}

double animationClockNow() {
    return LaunchContext::exists() ? LaunchContext::current().runLoop().now() : 0.0;
}

}  // namespace platform
