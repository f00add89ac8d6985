#pragma once
// A button that counts whole seconds down in its own title and then shows a final title. The owner
// decides what a tap does and, through two callbacks, what the title says during and after the
// countdown. The countdown runs on a repeating one-second timer of the main run loop. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/run_loop.h"
#include "platform/views/button.h"

class VornCountDownButton : public platform::Button {
public:
    // The tapped button and its tag.
    using TouchedDownBlock = std::function<void(VornCountDownButton& button, long tag)>;
    // The title for a second of the countdown, given the seconds left.
    using DidChangeBlock = std::function<std::string(VornCountDownButton& button, std::int32_t second)>;
    // The title after the countdown, given its total seconds.
    using DidFinishedBlock = std::function<std::string(VornCountDownButton& button, std::int32_t totalSecond)>;

    static constexpr double kTickSeconds = 1.0;

    // The button class's factory: made this way, so that its timer can keep it alive while it counts.
    static std::shared_ptr<VornCountDownButton> make(platform::ButtonType type = platform::ButtonType::Custom,
                                                     platform::Rect frame = {});
    VornCountDownButton(platform::Rect frame, platform::ButtonType type);

    // Runs `handler` on every tap from now on, in place of the previous one; registers the tap action
    // only once however often it is called.
    void addToucheHandler(TouchedDownBlock handler);
    // The action behind every tap: runs the handler stored at this moment, if any.
    void touched(platform::Control& sender);

    // Counts `second` seconds down: the title changes at each tick, the first one a second from now.
    // A start while counting drops the running countdown first, so that only one timer ticks. With
    // fewer than one second the countdown ends on the next turn of the run loop, without ticking.
    void startWithSecond(std::int32_t second);
    // One tick of the countdown.
    void timerStart();
    // Ends the countdown and shows the final title; does nothing when no countdown runs.
    void stop();

    void didChange(DidChangeBlock block);
    void didFinished(DidFinishedBlock block);

    std::int32_t second() const { return second_; }
    std::int32_t totalSecond() const { return totalSecond_; }
    bool counting() const { return timer_.has_value(); }

private:
    void cancelTimer();

    std::int32_t second_ = 0;
    std::int32_t totalSecond_ = 0;
    std::optional<platform::TimerId> timer_;  // set while the countdown's timer is valid
    platform::RunLoop* timerLoop_ = nullptr;  // the loop that timer runs on
    DidChangeBlock didChangeBlock_;
    DidFinishedBlock didFinishedBlock_;
    TouchedDownBlock touchedDownBlock_;
};
