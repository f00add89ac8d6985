// The game page's navigations: always allowed; the main frame's logout address logs out, a sub-frame's only on the
// game's hosts, other apps' addresses go to the system; a finished load lifts the cover; a lost page process reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_settings.h"
#include "platform/headless/headless_web_view.h"
#include "shell_stage.h"

namespace {

using platform::headless::HeadlessWebView;
using shelltest::ShellStage;

const nlohmann::json kSomeLogin = {{"sns_auth", "t"}, {"cookie", "1"}};

// Which frame navigates, and whether the engine says so at the decision (the desktop engine does
// not: the main frame's navigation then shows itself when it reaches its address).
enum class Frame { Main, Sub, UnnamedMain, UnnamedSub };

TEST(NavigationPolicy, AllowsEverythingLogsOutAtTheLogoutAddressAndHandsOtherSchemesOn) {
    const std::string ssoReturn = "https://sso.example/logout?return=http://www.vorn.localhost/Public/logout";
    struct Case {
        std::string url;
        Frame frame;
        bool loggedIn;
        bool logsOut;
        bool openedBySystem;
    };
    const Case cases[] = {
        {"http://www.vorn.localhost/Public/logout", Frame::Main, true, true, false},
        {"http://www.vorn.localhost/login?next=/Public/logout", Frame::Main, true, true, false},
        {"http://www.vorn.localhost/Public/logout", Frame::Main, false, false, false},
        {"https://api.vorn.localhost/pay.html", Frame::Main, true, false, false},
        {"http://www.vorn.localhost/public/LOGOUT", Frame::Main, true, false, false},
        {"about:blank", Frame::Sub, true, false, true},
        {"weixin://app/wx123/pay", Frame::Main, true, false, true},
        {"tel:+8613800000000", Frame::Main, true, false, true},  // the phone offers the call
        {"sms:10086?body=1", Frame::Sub, false, false, true},
        {"HTTP://WWW.VORN.LOCALHOST/", Frame::Main, true, false, true},  // the prefix test is case-sensitive
        // The main frame logs out at any address holding the logout path, in its path or its query,
        // on any host, in any scheme; such an address is never handed to the system.
        {"https://www.vorn.localhost/Public/logout", Frame::Main, true, true, false},
        {"https://api.vorn.localhost/Public/logout", Frame::Main, true, true, false},
        {"http://www.vorn.localhost:8080/Public/logout", Frame::Main, true, true, false},
        {ssoReturn, Frame::Main, true, true, false},
        {"http://ads.example/ads/Public/logout?x=1", Frame::Main, true, true, false},
        {"mqqapi://Public/logout", Frame::Main, true, true, false},
        // A sub-frame logs out only on the game's hosts (any scheme and port): an advertiser's frame
        // going to its own logout address is an ordinary navigation.
        {"http://api.vorn.localhost/back?to=/Public/logout", Frame::Sub, true, true, false},
        {"https://www.vorn.localhost:8443/Public/logout", Frame::Sub, true, true, false},
        {"http://ads.example/ads/Public/logout?x=1", Frame::Sub, true, false, false},
        {ssoReturn, Frame::Sub, true, false, false},
        {"http://evil.example\\@www.vorn.localhost/Public/logout", Frame::Sub, true, false, false},
        {"mqqapi://Public/logout", Frame::Sub, true, false, false},
        // The frame not named: the game's hosts log out at once, other addresses once the main frame
        // reaches them (its response, or its failure for a scheme no page has), never in a sub-frame.
        {"http://www.vorn.localhost/Public/logout", Frame::UnnamedMain, true, true, false},
        {"http://api.vorn.localhost/Public/logout", Frame::UnnamedSub, true, true, false},
        {ssoReturn, Frame::UnnamedMain, true, true, false},
        {"mqqapi://Public/logout", Frame::UnnamedMain, true, true, false},
        {"http://ads.example/ads/Public/logout?x=1", Frame::UnnamedSub, true, false, false},
        {"mqqapi://Public/logout", Frame::UnnamedSub, true, false, false},
        {"weixin://app/wx123/pay", Frame::UnnamedMain, true, false, true},
    };
    for (const Case& c : cases) {
        const std::string what = c.url + " frame " + std::to_string(static_cast<int>(c.frame));
        ShellStage stage(c.loggedIn ? kSomeLogin : nlohmann::json::object());
        HeadlessWebView& page = stage.page();
        const std::size_t before = page.navigations().size();
        const bool mainFrame = c.frame == Frame::Main || c.frame == Frame::UnnamedMain;
        const bool named = c.frame == Frame::Main || c.frame == Frame::Sub;
        page.navigate({c.url, {}}, HeadlessWebView::frameFor(c.url, mainFrame), named);
        stage.drain();
        if (mainFrame) {
            if (c.url.starts_with("http")) page.finishNavigation();
            else page.failNavigation("no page for this scheme");
            stage.drain();
        }

        const auto& navigation = page.navigations().at(before);
        EXPECT_NE(navigation.phase, HeadlessWebView::Phase::Cancelled) << what;
        EXPECT_NE(navigation.phase, HeadlessWebView::Phase::DecidingAction) << what;
        EXPECT_TRUE(page.contractViolations().empty()) << what;
        EXPECT_EQ(!stage.stored("sns_auth") && c.loggedIn, c.logsOut) << what;
        EXPECT_EQ(!stage.tarnu().loginMainView->hidden(), c.logsOut || !c.loggedIn) << what;
        const auto& opened = stage.context().application().openedURLs();
        EXPECT_EQ(opened, c.openedBySystem ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << what;
    }
}

// An advertiser's frame asks for its logout address while the main frame loads the game page: the
// engine names neither frame, and only the addresses the main frame reaches count.
TEST(NavigationPolicy, WithoutNamedFramesOnlyTheMainFramesOwnLogoutAddressLogsOut) {
    const std::string ad = "http://ads.example/ads/Public/logout?x=1";
    ShellStage stage(kSomeLogin);
    HeadlessWebView& page = stage.page();
    page.navigate({ad, {}}, HeadlessWebView::frameFor(ad, false), /*frameNamed=*/false);
    page.navigate({AppSettings::Get().GamePageUrl, {}}, page.mainFrame(), /*frameNamed=*/false);
    stage.drain();
    page.finishNavigation();
    stage.drain();
    EXPECT_EQ(stage.stored("sns_auth"), "t");
    EXPECT_TRUE(stage.tarnu().loginMainView->hidden());

    // The main frame sent there by a redirect logs out.
    page.navigate({"http://www.vorn.localhost/next", {}}, page.mainFrame(), /*frameNamed=*/false);
    stage.drain();
    page.redirectNavigation(ad);
    stage.drain();
    EXPECT_FALSE(stage.stored("sns_auth"));
    EXPECT_FALSE(stage.tarnu().loginMainView->hidden());
    EXPECT_TRUE(page.contractViolations().empty());
}

TEST(NavigationEvents, FinishRecordsTheAddressAndLiftsTheCoverAndAProcessEndReloads) {
    ShellStage stage(kSomeLogin);
    tarnuVc& tarnu = stage.tarnu();
    ASSERT_TRUE(tarnu.backgroundView);
    EXPECT_TRUE(tarnu.backgroundView->hidden());  // the first load finished in the stage
    EXPECT_EQ(tarnu.currentUrl, AppSettings::Get().GamePageUrl);

    tarnu.backgroundView->setHidden(false);
    const std::string next = "http://www.vorn.localhost/server/tarnu-2.html";
    stage.page().navigate({next, {}}, stage.page().mainFrame());
    stage.drain();
    stage.page().finishNavigation();
    stage.drain();
    EXPECT_EQ(tarnu.currentUrl, next);
    EXPECT_TRUE(tarnu.backgroundView->hidden());

    stage.page().terminateWebContentProcess();
    stage.drain();
    EXPECT_EQ(stage.page().reloadCount(), 1);
    EXPECT_TRUE(stage.page().contractViolations().empty());
}

TEST(NavigationEvents, FailedFirstLoadLeavesTheCover) {
    ShellStage stage(kSomeLogin);
    tarnuVc& tarnu = stage.tarnu();
    tarnu.backgroundView->setHidden(false);
    tarnu.gotogame();
    stage.drain();
    stage.page().failNavigation("offline");
    stage.drain();
    EXPECT_FALSE(tarnu.backgroundView->hidden());
}

}  // namespace
