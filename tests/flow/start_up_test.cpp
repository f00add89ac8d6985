// The client's start-up as the player meets it: what shows at once, what the game page is asked
// with, and what the launch sets up for the rest of the client.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/hb_rsa_handler.h"
#include "platform/launch/launch_context.h"
#include "platform/views/window.h"
#include "support/client_launch.h"
#include "support/cookie_header.h"
#include "support/stand_in.h"

namespace {

using vorntest::ClientLaunch;
using vorntest::cookieHeader;

// With nothing stored, the start screen is shown at once, the cover stays hidden and no current
// user is set.
TEST(StartUp, WithoutStoredLoginShowsTheStartScreenAtOnceAndLoadsThePageWithoutCookie) {
    ClientLaunch client;
    client.start();
    tarnuVc& tarnu = client.tarnu();

    ASSERT_TRUE(tarnu.loginMainView);
    EXPECT_TRUE(tarnu.loginMainView->isVisible());
    EXPECT_FALSE(tarnu.backgroundView->isVisible());
    EXPECT_FALSE(tarnu.currentuser);

    // The page loads behind the start screen, without any login.
    ASSERT_EQ(client.page().loads().size(), 1u);
    EXPECT_EQ(client.page().loads()[0].url, AppSettings::Get().GamePageUrl);
    // No stored login means no Cookie header at all, rather than an empty one.
    EXPECT_EQ(cookieHeader(client.page().loads()[0]), std::nullopt);
    // Nothing has been evaluated in the page this early in a launch without a login.
    EXPECT_TRUE(client.page().evaluatedScripts().empty());
}

TEST(StartUp, WithStoredLoginKeepsTheCoverUntilThePageHasLoaded) {
    ClientLaunch client;
    // Both keys are set before start() so that the launch reads them; the resulting header lists
    // sns_user before sns_auth.
    client.context().userDefaults().set("sns_auth", "abc");
    client.context().userDefaults().set("sns_user", "player");
    client.start();
    tarnuVc& tarnu = client.tarnu();

    EXPECT_TRUE(tarnu.backgroundView->isVisible());
    EXPECT_FALSE(tarnu.loginMainView->isVisible());
    EXPECT_EQ(tarnu.currentuser, "player");
    ASSERT_EQ(client.page().loads().size(), 1u);
    EXPECT_EQ(cookieHeader(client.page().loads()[0]), "sns_user=player; sns_auth=abc");

    // Still loading: the cover stays; the page's response commits without finishing.
    client.page().commitNavigation();
    client.drain();
    EXPECT_TRUE(tarnu.backgroundView->isVisible());

    // Only the finished navigation lifts the cover, and the start screen stays hidden because the
    // stored login counts.
    client.page().finishNavigation();
    client.drain();
    EXPECT_FALSE(tarnu.backgroundView->isVisible());
    EXPECT_FALSE(tarnu.loginMainView->isVisible());
}

TEST(StartUp, StoredAuthDecidesBetweenStartScreenAndCover) {
    struct Case {
        nlohmann::json stored;  // null: none stored
        bool loggedIn;
    };
    // A whitespace-only value counts as no login, and the matching is case-sensitive: "(null)" and
    // "deleted" count as no login, while "Deleted" and "0" count as one.
    const Case cases[] = {
        {nullptr, false},   {"", false},   {" \n\t", false}, {"(null)", false},
        {"deleted", false}, {"abc", true}, {"0", true},      {"Deleted", true},
    };
    for (const Case& c : cases) {
        ClientLaunch client;
        // A null case stores no key at all, which differs from the case that stores the empty
        // string.
        if (!c.stored.is_null()) client.context().userDefaults().set("sns_auth", c.stored);
        client.start();
        tarnuVc& tarnu = client.tarnu();
        // Streaming the stored value labels which case failed, since the loop shares one test.
        EXPECT_EQ(tarnu.loginMainView->isVisible(), !c.loggedIn) << c.stored;
        EXPECT_EQ(tarnu.backgroundView->isVisible(), c.loggedIn) << c.stored;
        // Either way the page is requested behind the screens.
        EXPECT_EQ(client.page().loads().size(), 1u) << c.stored;
    }
}

TEST(StartUp, LaunchSetsUpWindowSdksAnalyticsAndController) {
    ClientLaunch client;
    client.start();
    platform::LaunchContext& launch = client.context();
    const AppSettings& settings = AppSettings::Get();
    VornTarnuAppDelegate& delegate = client.delegate();

    // The window must exist, be key and visible, and hold the controller as its root.
    ASSERT_TRUE(delegate.window());
    EXPECT_TRUE(delegate.window()->isKeyWindow());
    EXPECT_FALSE(delegate.window()->hidden());
    EXPECT_EQ(delegate.window()->backgroundColor(), platform::Color::white());
    EXPECT_EQ(delegate.window()->rootViewController(), delegate.tarnu());
    EXPECT_EQ(launch.application().statusBarStyle(), platform::StatusBarStyle::LightContent);

    EXPECT_EQ(launch.weChat().registeredAppId(), settings.WeChatAppId);
    EXPECT_EQ(launch.weChat().registeredDescription(), settings.WeChatDescription);
    EXPECT_EQ(launch.weibo().registeredAppKey(), settings.WeiboAppKey);
    EXPECT_EQ(launch.qq().registeredAppId(), settings.QqAppId);

    // Analytics: logging off first, then one start with the key and scenario 1.
    const auto& calls = launch.analytics().calls();
    // Exactly two calls are allowed and their order is checked, so logging must be switched off
    // before the start call.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, platform::Analytics::Call::Kind::SetLogEnabled);
    EXPECT_FALSE(calls[0].logEnabled);
    EXPECT_EQ(calls[1].kind, platform::Analytics::Call::Kind::Start);
    EXPECT_EQ(calls[1].config.appKey, settings.AnalyticsKey);
    EXPECT_EQ(calls[1].config.scenarioType, 1);

    tarnuVc& tarnu = client.tarnu();
    EXPECT_EQ(tarnu.view()->backgroundColor(), platform::Color::white());
    // The QQ OAuth object uses the same app id that was registered with the QQ SDK, and the
    // payment object's delegate is the controller itself.
    ASSERT_TRUE(tarnu.oauth);
    EXPECT_EQ(tarnu.oauth->appId(), settings.QqAppId);
    EXPECT_TRUE(tarnu.handler);
    ASSERT_TRUE(tarnu.vornPay);
    // The cast turns the controller into the delegate base pointer so that it compares with what
    // vornPayDelegate returns.
    EXPECT_EQ(tarnu.vornPay->vornPayDelegate(), static_cast<VornPayDelegate*>(&tarnu));
    EXPECT_EQ(tarnu.currentUrl, settings.GamePageUrl);
}

TEST(StartUp, NetworkFlagIsSettledByTheProbeDuringTheLaunch) {
    {
        // The first server and client live in this block, so both are destroyed before the second
        // launch; the flag sits in the process-wide Config instance, so each check sees its own
        // launch's probe.
        maker::StandInServer server(vorntest::standInOptions());
        ClientLaunch client({.connectTo = server.connectTo()});
        client.start();
        EXPECT_EQ(server.requestsTo("/mobcent/app/web/index.php").size(), 1u);
        EXPECT_TRUE(Config::Instance().isNetworkRunning());
    }
    // Nobody answers: the client still starts, with the flag down.
    maker::StandInServer server(vorntest::standInOptions());
    // Dropping the probe's connection leaves the flag down, yet the launch still completes and
    // shows the start screen.
    server.setFault("/mobcent/app/web/index.php", maker::Fault::DropConnection);
    ClientLaunch client({.connectTo = server.connectTo()});
    client.start();
    EXPECT_FALSE(Config::Instance().isNetworkRunning());
    EXPECT_TRUE(client.tarnu().loginMainView->isVisible());
}

TEST(StartUp, ViewsAreStackedStripWebViewPanelsThenCover) {
    ClientLaunch client;
    client.start();
    tarnuVc& tarnu = client.tarnu();
    const auto& layers = tarnu.view()->subviews();
    // The lambda returns the index in the view's subviews, or -1 when the view is not a direct
    // subview.
    auto position = [&layers](const platform::View* view) {
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i].get() == view) return static_cast<long>(i);
        return -1L;
    };

    // Presence is asserted first because a missing view yields -1, which would pass the
    // greater-than checks below without proving anything.
    ASSERT_GE(position(tarnu.headerView.get()), 0);
    EXPECT_LT(position(tarnu.headerView.get()), position(tarnu.gameWebView.get()));
    const std::vector<const platform::View*> panels = {tarnu.loginMainView.get(), tarnu.otherLoginMainView.get(),
                                                       tarnu.vnLoginView.get(), tarnu.fastRegView.get(),
                                                       tarnu.mobileRegView.get()};
    for (const platform::View* panel : panels) {
        ASSERT_GE(position(panel), 0);
        EXPECT_GT(position(panel), position(tarnu.gameWebView.get()));
    }
    // The cover is the last subview, so it draws over everything, and it spans the whole view.
    EXPECT_EQ(layers.back(), tarnu.backgroundView);
    EXPECT_EQ(tarnu.backgroundView->frame(), tarnu.view()->bounds());
}

TEST(StartUp, WebViewIsConfiguredForTheBridge) {
    ClientLaunch client;
    client.start();
    platform::headless::HeadlessWebView& page = client.page();

    // The vector comparison checks both the count of handler names and the order in which they
    // were registered.
    const std::vector<std::string> names = {"vnLogin",  "wxLogin", "wbLogin",  "qqLogin",
                                            "iosShare", "iosPay",  "vnLogout", "ios_getCookie"};
    EXPECT_EQ(page.messageHandlerNames(), names);
    ASSERT_EQ(page.userScripts().size(), 1u);
    EXPECT_EQ(page.userScripts()[0].source, "");
    // There is one user script, injected at document end into every frame rather than only the
    // main frame.
    EXPECT_EQ(page.userScripts()[0].injection, platform::UserScript::Injection::AtDocumentEnd);
    EXPECT_FALSE(page.userScripts()[0].forMainFrameOnly);
    // The page gets its own process pool and does not bounce when scrolled.
    EXPECT_TRUE(page.ownProcessPool());
    EXPECT_FALSE(page.scrollBounces());
    EXPECT_EQ(page.navigationDelegate(), &client.tarnu());
    EXPECT_EQ(page.uiDelegate(), &client.tarnu());
}

// The idle timer stays disabled while the client is in the foreground, but it only inhibits idling
// while the client is also active.
TEST(StartUp, IdleTimerIsOffWhileActiveOnlyInTheForeground) {
    ClientLaunch client;
    client.start();
    platform::Application& application = client.context().application();
    EXPECT_TRUE(application.idleTimerDisabled());
    EXPECT_TRUE(application.idleInhibited()) << "the screen stays on while the client is active";

    application.resignActive();  // a phone call: still in the foreground
    EXPECT_TRUE(application.idleTimerDisabled());
    EXPECT_FALSE(application.idleInhibited());
    // Going to the background re-enables the idle timer, and returning to the foreground disables
    // it and restores the inhibition.
    application.enterBackground();
    EXPECT_FALSE(application.idleTimerDisabled());
    application.enterForeground();
    EXPECT_TRUE(application.idleTimerDisabled());
    EXPECT_TRUE(application.idleInhibited());
}

}  // namespace
