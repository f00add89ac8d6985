/*
 * Builds the login panels' test stage: the constructor seeds the launch's WeChat flag and user
 * defaults from PanelSetUp, makes a tarnuVc the root of a key window, and drains the loop around
 * finishing the web view's navigation; showLogInAgain then drives that controller to its login
 * view.
 */
#include "panel_stage.h"

#include "platform/launch/launch_context.h"

namespace paneltest {

PanelStage::PanelStage(PanelSetUp setUp) {
    platform::LaunchContext& launch = launch_.context();
    launch.weChat().setAppInstalled(setUp.weChatInstalled);
    launch.userDefaults().set("dicUsers", setUp.savedAccounts);
    if (setUp.currentUser) launch.userDefaults().set("sns_user", *setUp.currentUser);

    window_ = std::make_shared<platform::Window>(launch.mainScreen().bounds());
    tarnu_ = tarnuVc::init();
    window_->setRootViewController(tarnu_);
    window_->makeKeyAndVisible();
    drain();
    // Skipped when the launch has no web view.
    if (auto page = launch_.controls().webView()) page->finishNavigation();
    drain();
}

PanelStage::~PanelStage() {
    // The controller and its views go while their launch still runs.
    tarnu_.reset();
    window_.reset();
}

void PanelStage::drain() { launch_.runLoop().drain(); }

void PanelStage::advance(double seconds) { launch_.runLoop().advance(seconds); }

void PanelStage::showLogInAgain() {
    context().keychain().set("vnlogintype", "1");
    tarnu_->gotoLoginView();
    drain();
}

// Looks only at the panel's direct subviews and returns the first Button whose image is named
// "loginback".
platform::Button* backButton(platform::View& panel) {
    for (const auto& view : panel.subviews()) {
        auto* button = dynamic_cast<platform::Button*>(view.get());
        if (button && button->image() && button->image()->name() == "loginback") return button;
    }
    return nullptr;
}

}  // namespace paneltest
