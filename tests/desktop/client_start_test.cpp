// The client's start on the desktop: what the player sees over the game page, and what the page
// and its server get from the stored login.
#include <regex>

#include "client_fixture.h"
#include "platform/gtk/web/gtk_web_view.h"

using namespace desktoptest;

namespace {

// With nothing stored, the single game page request carries no Cookie header, and the login screen
// is shown while the launch cover is absent or hidden.
TEST_F(ClientTest, LoggedOutTheStartScreenLiesOverTheLoadedPage) {
    start();
    ASSERT_TRUE(waitForReports("load"));
    const auto requests = server().requestsTo(kGamePagePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].header("Cookie")) << "no login to send";

    ASSERT_TRUE(tarnu().loginMainView);
    EXPECT_TRUE(tarnu().loginMainView->isVisible());
    EXPECT_FALSE(tarnu().backgroundView && tarnu().backgroundView->isVisible());
    // The picture is taken only once the page has painted, so the two sampled points would show
    // the page colour if the start screen let it through.
    ASSERT_TRUE(waitForPagePainted());
    const PngPixels picture = this->picture();
    EXPECT_FALSE(picture.at(4, 300).near(kPageColour)) << "the page must not show through the start screen";
    EXPECT_FALSE(picture.at(370, 600).near(kPageColour)) << "the page must not show through the start screen";
}

TEST_F(ClientTest, LoggedInThePageGetsTheStoredLoginAndTheClientsUserAgent) {
    // Six values are stored, but the expected Cookie header holds only the five sns_ pairs, in the
    // order stored; the "cookie" entry is not sent.
    storeFromEarlierLaunch({{"sns_uid", "1001"},
                            {"sns_user", "player01"},
                            {"sns_auth", "ZmFrZQ"},
                            {"sns_syninfo", "s1"},
                            {"sns_nickname", "nick"},
                            {"cookie", "1"}});
    start();
    ASSERT_TRUE(waitForReports("load"));

    const auto requests = server().requestsTo(kGamePagePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Cookie"),
              "sns_uid=1001; sns_user=player01; sns_auth=ZmFrZQ; sns_syninfo=s1; sns_nickname=nick");
    const std::string userAgent = tarnu().gameWebView->userAgent();
    // The user agent is the engine's own followed by the client's suffix, which the regex anchors
    // at the end of the string.
    EXPECT_TRUE(userAgent.starts_with(platform::gtk::engineUserAgent())) << userAgent;
    EXPECT_TRUE(std::regex_search(userAgent, std::regex(";aid:[0-9]+;vorntarnuqy:[0-9]+\\.[0-9]{2};"
                                                        "wxInstalled:(YES|NO);webLoginhidden:YES;$")))
        << userAgent;
    // The same string must reach the server's request header and the page's navigator.userAgent,
    // as returned in the "load" report.
    EXPECT_EQ(requests[0].header("User-Agent"), userAgent);
    EXPECT_EQ(lastReport("load")["ua"], userAgent) << "navigator.userAgent in the page";

    // The launch cover goes when the navigation has finished; then nothing native covers the page.
    ASSERT_TRUE(tarnu().backgroundView);
    EXPECT_TRUE(waitFor([&] { return !tarnu().backgroundView->isVisible(); }));
    EXPECT_FALSE(tarnu().loginMainView && tarnu().loginMainView->isVisible());
    ASSERT_TRUE(waitForPagePainted());
    const PngPixels picture = this->picture();
    // With no native view left over the page, (4, 300) shows the page colour and (200, 10) the
    // header strip.
    EXPECT_TRUE(picture.at(4, 300).near(kPageColour)) << "the page";
    EXPECT_TRUE(picture.at(200, 10).near(kHeaderStripColour)) << "the header strip above the page";
}

}  // namespace
