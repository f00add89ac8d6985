// The headless stand-in of the other apps: the device's apps hold across relaunches, each answer
// goes to the oldest unanswered request of its kind and comes back as the URL the application is
// opened with; the system's Weibo composer shows, takes one answer and goes.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_social_apps.h"
#include "platform/social/compose_view_controller.h"
#include "support/headless_launch.h"
#include "support/opened_urls.h"
#include "support/test_window.h"

using platform::ComposeResult;
using platform::ComposeViewController;
using platform::SocialApp;

namespace {

using vorntest::OpenedUrls;

// setInstalled changes what the SDK wrappers report at once. The same social object stays usable
// after relaunch, and the installed apps it set are still seen there.
TEST(HeadlessSocialApps, TheDevicesAppsHoldAcrossRelaunches) {
    vorntest::HeadlessLaunch app;
    platform::headless::HeadlessSocialApps& social = app.controls().social();
    EXPECT_FALSE(app.context().weChat().isWXAppInstalled());
    social.setInstalled(SocialApp::WeChat, true);
    social.setInstalled(SocialApp::Weibo, true);
    EXPECT_TRUE(app.context().weChat().isWXAppInstalled()) << "the running launch sees it at once";

    app.relaunch();
    EXPECT_TRUE(app.context().weChat().isWXAppInstalled());
    EXPECT_TRUE(app.context().weibo().isWeiboAppInstalled());
    EXPECT_FALSE(app.context().qq().isQQInstalled());
    // The Weibo composer has its own switch, off by default, and turning it on covers only the
    // Sina Weibo service type.
    EXPECT_FALSE(ComposeViewController::isAvailableForServiceType(platform::kServiceTypeSinaWeibo));
    social.setComposerAvailable(true);
    EXPECT_TRUE(ComposeViewController::isAvailableForServiceType(platform::kServiceTypeSinaWeibo));
    EXPECT_FALSE(ComposeViewController::isAvailableForServiceType("com.apple.social.twitter"));
}

// Answers go to separate queues for login and share requests. Trace: the share is answered first.
// The grant goes to the oldest login request, s1, and the refusal to the next, s2. After that,
// both kinds find nothing left to answer.
TEST(HeadlessSocialApps, EachAnswerGoesToTheOldestUnansweredRequestOfItsKind) {
    vorntest::HeadlessLaunch app;
    platform::headless::HeadlessSocialApps& social = app.controls().social();
    auto opened = std::make_shared<OpenedUrls>();
    app.context().application().setDelegate(opened);
    platform::WeChatSdk& weChat = app.context().weChat();
    weChat.registerApp("wx0123456789abcdef", "VornTarnu");
    EXPECT_FALSE(social.grantWeChatLogin("C0")) << "nothing was asked";

    // Each sendReq below is expected to succeed once WeChat is installed.
    social.setInstalled(SocialApp::WeChat, true);
    ASSERT_TRUE(weChat.sendReq(platform::WeChatAuthRequest{"snsapi_userinfo", "s1"}));
    ASSERT_TRUE(weChat.sendReq(platform::WeChatSendMessageRequest{}));
    ASSERT_TRUE(weChat.sendReq(platform::WeChatAuthRequest{"snsapi_userinfo", "s2"}));
    ASSERT_EQ(social.weChatRequests().size(), 3u);

    EXPECT_TRUE(social.answerWeChatShare(0));
    EXPECT_TRUE(social.grantWeChatLogin("C1"));
    EXPECT_TRUE(social.refuseWeChatLogin(platform::kWeChatErrUserCancel));
    EXPECT_FALSE(social.grantWeChatLogin("C3")) << "both were answered";
    EXPECT_FALSE(social.answerWeChatShare(0));
    EXPECT_TRUE(opened->urls.empty()) << "the app returns later, on the main loop";

    // Draining the loop delivers the URLs in the order they were answered, each as responseUrl
    // builds it. The refused login carries the error code, no code value, and its own state, s2.
    app.runLoop().drain();
    EXPECT_EQ(opened->urls,
              (std::vector<std::string>{
                  weChat.responseUrl(platform::WeChatSendMessageResponse{0}),
                  weChat.responseUrl(platform::WeChatAuthResponse{0, "C1", "s1"}),
                  weChat.responseUrl(platform::WeChatAuthResponse{platform::kWeChatErrUserCancel, std::nullopt, "s2"}),
              }));
}

// The initial text may be set only before the sheet is presented. addImage refuses a null image.
// The first finish reaches the completion handler and dismisses the sheet; the second finish is
// ignored.
TEST(ComposeViewController, ShowsTheTextTakesOneAnswerAndGoes) {
    vorntest::TestWindow stage;
    // A reference dynamic_cast throws std::bad_cast if the window's social apps are not the
    // headless kind.
    dynamic_cast<platform::headless::HeadlessSocialApps&>(*stage.context().socialApps()).setComposerAvailable(true);
    auto composer = ComposeViewController::composeViewControllerForServiceType(platform::kServiceTypeSinaWeibo);
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->setInitialText("hello http://x"));
    EXPECT_FALSE(composer->addImage(nullptr));
    std::vector<ComposeResult> results;
    ASSERT_TRUE(stage.root().presentViewController(composer, true));
    // A handler set after presenting still receives the result.
    composer->setCompletionHandler([&](ComposeResult result) { results.push_back(result); });
    EXPECT_FALSE(composer->setInitialText("changed")) << "not once the sheet shows";
    EXPECT_EQ(composer->initialText(), "hello http://x");

    composer->finish(ComposeResult::Cancelled);
    composer->finish(ComposeResult::Done);
    EXPECT_EQ(results, std::vector<ComposeResult>{ComposeResult::Cancelled});
    EXPECT_EQ(stage.root().presentedViewController(), nullptr);
    // After dismissal, the composer's view is no longer in a window.
    EXPECT_FALSE(composer->view()->window());
}

}  // namespace
