#pragma once
// A stage on the headless backend: a launch over the stage's storage that reaches its stand-in, the
// launch's controls, and the loop driven the way the tests drive it (drain, advance, settle).
// `Launch` is HeadlessLaunch when the stage builds what it shows itself, ClientLaunch when the
// whole client starts in it.
#include <functional>
#include <optional>
#include <utility>

#include "platform/headless/headless_platform.h"
#include "platform/launch/launch_context.h"
#include "support/stage.h"

namespace vorntest {

// How long a stage waits for a reply of the stand-in, in real time.
inline constexpr double kReplySeconds = 60;

template <class Launch>
class HeadlessStage : public Stage {
public:
    Launch& launch() { return launch_; }
    platform::LaunchContext& context() { return launch_.context(); }
    platform::headless::Controls& controls() { return launch_.controls(); }
    platform::headless::HeadlessRunLoop& runLoop() override { return launch_.runLoop(); }

    // Runs the tasks queued so far.
    void drain() { launch_.runLoop().drain(); }
    // Lets the virtual clock run (timers fire, animations end).
    void advance(double seconds) { launch_.runLoop().advance(seconds); }
    // Runs the loop (tasks from other threads included) until `done`, then the tasks that follow.
    // False when it never came.
    bool settle(const std::function<bool()>& done, double seconds = kReplySeconds) {
        const bool came = waitFor(done, seconds);
        drain();
        return came;
    }

protected:
    explicit HeadlessStage(std::optional<maker::StandInOptions> server = std::nullopt)
        : Stage(std::move(server)), launch_(launchOptions()) {}

private:
    Launch launch_;
};

}  // namespace vorntest
