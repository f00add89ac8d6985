#pragma once
// View animations on the run loop's clock. Frame and alpha changes made inside `changes` take their
// new values at once (code that reads them back sees the end state, as on the phone); what the screen
// shows meanwhile is the view's presentation value, which moves linearly to the new value over the
// duration. The completion runs on the main loop when the duration is over.
#include <functional>
#include <optional>
#include <vector>

namespace platform {

struct AnimationTiming {
    double start = 0;     // run loop clock, seconds
    double duration = 0;  // seconds; 0 or less changes at once
};

class ViewAnimator {
public:
    // `completion` gets true: nothing here cuts an animation short. A duration of 0 or less still
    // calls it from the main loop, never inside this call.
    void animate(double duration, const std::function<void()>& changes,
                 std::function<void(bool finished)> completion = {});

    // The innermost animation whose changes are being recorded.
    std::optional<AnimationTiming> recording() const;

private:
    std::vector<AnimationTiming> open_;
};

// Animates through the running launch's animator. Without a launch the changes apply at once and the
// completion runs before this returns (plain view-tree code and its tests have no clock).
void animateViews(double duration, const std::function<void()>& changes,
                  std::function<void(bool finished)> completion = {});

// The timing views record their changes with, and the clock they read their presentation from.
std::optional<AnimationTiming> recordingAnimation();
double animationClockNow();

}  // namespace platform
