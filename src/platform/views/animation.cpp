/*
 * Runs view animations as immediate changes. The changes apply at once while an open timing entry
 * lets code inside them ask for the animation's start and duration. The completion then fires with
 * true after the duration on the main run loop. Outside a running launch there is no animator, so
 * the changes and the completion both run at once.
 */
#include "platform/views/animation.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/run_loop.h"
#include "platform/runtime/running_launch.h"
#include "platform/views/application.h"

namespace platform {

void ViewAnimator::animate(double duration, const std::function<void()>& changes,
                           std::function<void(bool finished)> completion) {
    // Nested animate calls push in turn, so recording reports the innermost; a negative duration
    // becomes 0.
    open_.push_back({RunLoop::main().now(), std::max(duration, 0.0)});
    struct Close {
        std::vector<AnimationTiming>& open;
        // Pops the entry even when changes throws, keeping open_ balanced.
        ~Close() { open.pop_back(); }
    } close{open_};
    if (changes) changes();
    // The completion always gets true; nothing here cancels its timer.
    if (completion)
        RunLoop::main().addTimer(std::max(duration, 0.0), false, [done = std::move(completion)] { done(true); });
}

std::optional<AnimationTiming> ViewAnimator::recording() const {
    if (open_.empty()) return std::nullopt;
    return open_.back();
}

void animateViews(double duration, const std::function<void()>& changes,
                  std::function<void(bool finished)> completion) {
    if (launchRunning()) {
        Application::shared().animator().animate(duration, changes, std::move(completion));
        return;
    }
    if (changes) changes();
    if (completion) completion(true);
}

std::optional<AnimationTiming> recordingAnimation() {
    if (!launchRunning()) return std::nullopt;
    return Application::shared().animator().recording();
}

// 0 outside a running launch, where the main run loop is not read.
double animationClockNow() { return launchRunning() ? RunLoop::main().now() : 0.0; }

}  // namespace platform
