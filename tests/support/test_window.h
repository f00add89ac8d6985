#pragma once
// A headless launch with a visible key window of the main screen's size whose root controller has
// a plain view: the stage for tests of views, alerts and panels without the client's start-up.
#include <memory>

#include "platform/views/view_controller.h"
#include "platform/views/window.h"
#include "support/headless_launch.h"

namespace vorntest {

class TestWindow {
public:
    TestWindow();
    ~TestWindow();

    platform::LaunchContext& context() { return launch_.context(); }
    platform::headless::HeadlessRunLoop& runLoop() { return launch_.runLoop(); }
    platform::Window& window() { return *window_; }
    platform::ViewController& root() { return *root_; }
    platform::View& rootView() { return *root_->view(); }

private:
    HeadlessLaunch launch_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::ViewController> root_;
};

}  // namespace vorntest
