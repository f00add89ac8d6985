#include "support/test_window.h"

#include "platform/views/application.h"

namespace vorntest {

TestWindow::TestWindow() {
    window_ = std::make_shared<platform::Window>(context().mainScreen().bounds());
    window_->setBackgroundColor(platform::Color::white());
    root_ = std::make_shared<platform::ViewController>();
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
}

TestWindow::~TestWindow() {
    // The views go while the launch they belong to still runs.
    root_.reset();
    window_.reset();
}

}  // namespace vorntest
