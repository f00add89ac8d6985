// The root controller's tear-down: it lets go of the web view's handlers and delegates and of the
// launch's notifications, so that nothing can call into it once it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_web_view.h"
#include "platform/launch/launch_context.h"
#include "platform/views/keyboard.h"
#include "shell/tarnu_vc.h"
#include "support/headless_launch.h"

namespace {

TEST(RootControllerLifetime, TearDownRemovesHandlersAndObservers) {
    vorntest::HeadlessLaunch launch;
    std::shared_ptr<tarnuVc> tarnu = tarnuVc::init();
    launch.runLoop().drain();
    std::shared_ptr<platform::headless::HeadlessWebView> page = launch.controls().webView();
    ASSERT_TRUE(page);

    tarnu.reset();
    const std::vector<std::string> removed = {"vnLogin", "vnLogout", "wxLogin", "wbLogin",
                                              "qqLogin", "iosShare", "iosPay",  "ios_getCookie"};
    EXPECT_EQ(page->removedHandlerNames(), removed);
    EXPECT_TRUE(page->messageHandlerNames().empty());
    EXPECT_EQ(page->navigationDelegate(), nullptr);
    EXPECT_EQ(page->uiDelegate(), nullptr);

    // The launch goes on: its notifications and the page's callbacks reach nobody (a dangling
    // observer or delegate would be a use after free).
    platform::NotificationCenter& center = launch.context().notifications();
    center.post("WxloginSuccessed", nullptr, {{"code", "c"}});
    center.post("WbloginSuccessed", nullptr, {{"userID", "u"}, {"token", "t"}});
    center.post("WxShareSuccessed");
    center.post(platform::kKeyboardDidShowNotification);
    page->finishNavigation();
    launch.runLoop().drain();
}

}  // namespace
