// Whom the client trusts, in the real window: a foreign site that posts while it sends the main
// frame to the game page, and an advertiser's frame that goes to its own logout address, may not
// log in, log out, pay or read the login; the game page may, and so may the maker's pages over
// https or on another port; the main frame going to a logout address anywhere logs out.
#include <string>

#include "client_fixture.h"
#include "maker/order_endpoints.h"

using namespace desktoptest;

namespace {

constexpr const char* kStoredAuthAnswer = "a%2Bb%2Fc%3D|1001";
constexpr const char* kIntruderPath = "/hostile/intruder.html";

class ClientTrust : public ClientTest {
protected:
    // What the server saw last, and what the window shows: the story of a round that stalled.
    std::string lastRequests() {
        std::string paths;
        auto all = server().requests();
        for (std::size_t i = all.size() > 30 ? all.size() - 30 : 0; i < all.size(); ++i) paths += all[i].path + " ";
        return paths + "| intruder loads " + std::to_string(server().requestsTo(kIntruderPath).size()) +
               ", game loads " + std::to_string(server().requestsTo(kGamePagePath).size()) + ", load reports " +
               std::to_string(reports("load").size()) + " | shown: " + tarnu().gameWebView->url();
    }

    ::testing::AssertionResult loginUntouched() {
        if (context().userDefaults().string("sns_auth") != "a+b/c=" || context().userDefaults().string("cookie") != "1")
            return ::testing::AssertionFailure() << "the stored login changed";
        if (tarnu().loginMainView && tarnu().loginMainView->isVisible())
            return ::testing::AssertionFailure() << "the login screens came up";
        if (!server().requestsTo("/hostile/stolen").empty())
            return ::testing::AssertionFailure()
                   << "a foreign page got an answer: " << server().requestsTo("/hostile/stolen")[0].body;
        if (!server().requestsTo(maker::kProductLookupPath).empty())
            return ::testing::AssertionFailure() << "a purchase started";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ClientTrust, AForeignPagePostingWhileItGoesToTheGamePageGetsNothing) {
    startLoggedIn();
    const std::string intruder =
        "http://intruder.example" + std::string(kIntruderPath) + "?then=" + AppSettings::Get().GamePageUrl;
    // Each round: the game page asks for the login as it leaves for the foreign page, which posts
    // every message until the game page has replaced it.
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        // A script run just as the page reported its load is now and then lost by the engine: it is
        // sent again until the foreign page is asked for.
        const auto leave = [&] {
            runInPage("location.href = '" + intruder +
                      "';"
                      "for (var i = 0; i < 20; i++) window.webkit.messageHandlers.ios_getCookie.postMessage(null);");
            return waitFor([&] { return server().requestsTo(kIntruderPath).size() > static_cast<std::size_t>(round); },
                           3);
        };
        ASSERT_TRUE(leave() || leave() || leave()) << "round " << round;
        ASSERT_TRUE(waitForReports("load", round + 2)) << "round " << round << " " << lastRequests();
    }
    idle(0.5);
    EXPECT_GE(server().requestsTo("/hostile/posted").size(), static_cast<std::size_t>(kRounds) - 1)
        << "the foreign page could post";
    EXPECT_TRUE(loginUntouched());

    // The game page still reads its login.
    const std::size_t answers = reports("getAuth").size();
    runInPage("post('ios_getCookie', null)");
    ASSERT_TRUE(waitForReports("getAuth", answers + 1));
    EXPECT_EQ(lastReport("getAuth"), kStoredAuthAnswer);
}

// The maker's pages read the login cookies anyway, over https as on another port: each hands its
// login over and reads it back, then logs out.
TEST_F(ClientTrust, TheMakersPagesOverHttpsAndOnOtherPortsAreTheGamesOwn) {
    throughLoopbackProxy();
    start();
    ASSERT_TRUE(waitForReports("load"));
    const std::string pages[] = {"https://www.vorn.localhost" + std::string(kGamePagePath),
                                 "https://api.vorn.localhost:8443" + std::string(kGamePagePath),
                                 "http://www.vorn.localhost:8081" + std::string(kGamePagePath)};
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(pages[i]);
        runInPage("location.href = '" + pages[i] + "';");
        ASSERT_TRUE(waitForReports("load", i + 2)) << lastRequests();
        // The page's report can reach the server before the window has heard of the commit.
        ASSERT_TRUE(waitFor([&] { return tarnu().gameWebView->url() == pages[i]; })) << tarnu().gameWebView->url();

        runInPage("post('vnLogin', document.getElementById('loginCookie').value)");
        ASSERT_TRUE(waitFor([&] { return context().userDefaults().string("sns_auth") == "c2FtcGxl"; }));
        EXPECT_EQ(context().userDefaults().string("cookie"), "1");
        runInPage("post('ios_getCookie', null)");
        ASSERT_TRUE(waitForReports("getAuth", i + 1));
        EXPECT_EQ(lastReport("getAuth"), "c2FtcGxl|2002");

        runInPage("post('vnLogout', null)");
        ASSERT_TRUE(waitFor([&] { return context().userDefaults().string("cookie") == "0"; }));
    }
    EXPECT_GE(proxy->connectTargets().size(), 2u) << "the https pages came through the tunnel";
}

TEST_F(ClientTrust, AnAdFramesLogoutAddressLeavesThePlayerLoggedInButTheGamesOwnLinkLogsOut) {
    startLoggedIn();
    runInPage(
        "for (var i = 0; i < 3; i++) { var f = document.createElement('iframe');"
        "f.src = 'http://ads.example/ads/banner.html'; document.body.appendChild(f); }");
    ASSERT_TRUE(waitFor([&] { return server().requestsTo("/ads/Public/logout").size() == 3; }));
    idle(0.5);
    EXPECT_TRUE(loginUntouched());

    runInPage("document.getElementById('logout').click();");
    ASSERT_TRUE(waitFor([&] { return !context().userDefaults().string("sns_auth"); }));
    EXPECT_EQ(context().userDefaults().string("cookie"), "0");
}

// Where the main frame itself goes to an address holding the logout address, in its query or on
// another scheme, the player is logged out, and the address is not handed to the system.
TEST_F(ClientTrust, TheMainFrameGoingToALogoutAddressAnywhereLogsOut) {
    startLoggedIn();
    // The game page stays after the first (no page has that scheme) and is left for the second.
    const std::string addresses[] = {"mqqapi://Public/logout",
                                     "http://sso.example/logout?return=http://www.vorn.localhost/Public/logout"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        for (const auto& [key, value] : kStoredLogin.items()) context().userDefaults().set(key, value);
        tarnu().loginMainView->setHidden(true);
        runInPage("location.href = '" + address + "';");
        ASSERT_TRUE(waitFor([&] { return !context().userDefaults().string("sns_auth"); }));
        EXPECT_EQ(context().userDefaults().string("cookie"), "0");
        EXPECT_TRUE(tarnu().loginMainView->isVisible());
        EXPECT_TRUE(context().application().openedURLs().empty());
    }
    EXPECT_EQ(server().requestsTo("/logout").size(), 1u) << "the page went on to the return address";
}

}  // namespace
