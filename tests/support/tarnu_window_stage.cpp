/*
 * Puts the client's root controller on screen, then completes the page's first navigation.
 */
#include "support/tarnu_window_stage.h"

namespace vorntest {

void TarnuWindowStage::showTarnu() {
    window_ = std::make_shared<platform::Window>(context().mainScreen().bounds());
    tarnu_ = tarnuVc::init();
    window_->setRootViewController(tarnu_);
    window_->makeKeyAndVisible();
    // Runs the work queued by showing the window before the page's navigation is finished.
    drain();
    if (auto page = controls().webView()) page->finishNavigation();
    drain();
}

}  // namespace vorntest
