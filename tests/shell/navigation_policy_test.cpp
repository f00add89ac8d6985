// The game page's navigations: always allowed; the logout address on the maker's hosts logs out, other apps' addresses
// go to the system; a finished load lifts the cover; a lost page process reloads.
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

TEST(NavigationPolicy, AllowsEverythingLogsOutAtTheLogoutAddressAndHandsOtherSchemesOn) {
    struct Case {
        std::string url;
        bool mainFrame;
        bool loggedIn;
        bool logsOut;
        bool openedBySystem;
    };
    const Case cases[] = {
        {"http://www.vorn.localhost/Public/logout", true, true, true, false},
        {"http://www.vorn.localhost/login?next=/Public/logout", true, true, true, false},
        {"http://www.vorn.localhost/Public/logout", true, false, false, false},
        {"https://api.vorn.localhost/pay.html", true, true, false, false},
        {"http://www.vorn.localhost/public/LOGOUT", true, true, false, false},
        {"about:blank", false, true, false, true},
        {"weixin://app/wx123/pay", true, true, false, true},
        {"HTTP://WWW.VORN.LOCALHOST/", true, true, false, true},  // the prefix test is case-sensitive
        // Any frame of the maker's hosts may log out; another host's logout address (an ad frame's
        // own) is an ordinary navigation, as is another scheme or port of a maker's host.
        {"http://api.vorn.localhost/back?to=/Public/logout", false, true, true, false},
        {"http://ads.example/ads/Public/logout?x=1", false, true, false, false},
        {"http://evil.example/?r=http://www.vorn.localhost/Public/logout", true, true, false, false},
        {"http://evil.example\\@www.vorn.localhost/Public/logout", false, true, false, false},
        {"http://www.vorn.localhost:8080/Public/logout", true, true, false, false},
        {"https://www.vorn.localhost/Public/logout", true, true, false, false},
        {"mqqapi://Public/logout", true, true, false, true},
    };
    for (const Case& c : cases) {
        ShellStage stage(c.loggedIn ? kSomeLogin : nlohmann::json::object());
        const std::size_t before = stage.page().navigations().size();
        stage.page().navigate({c.url, {}}, HeadlessWebView::frameFor(c.url, c.mainFrame));
        stage.drain();

        const auto& navigation = stage.page().navigations().at(before);
        EXPECT_NE(navigation.phase, HeadlessWebView::Phase::Cancelled) << c.url;
        EXPECT_NE(navigation.phase, HeadlessWebView::Phase::DecidingAction) << c.url;
        EXPECT_TRUE(stage.page().contractViolations().empty()) << c.url;
        EXPECT_EQ(!stage.stored("sns_auth") && c.loggedIn, c.logsOut) << c.url;
        EXPECT_EQ(!stage.tarnu().loginMainView->hidden(), c.logsOut || !c.loggedIn) << c.url;
        const auto& opened = stage.context().application().openedURLs();
        EXPECT_EQ(opened, c.openedBySystem ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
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
