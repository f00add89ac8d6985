// The login cookies after a login and after a relaunch, in the desktop window: the game page's request
// carries the five login cookies once each, in their order, every value percent-encoded as the page
// cookie script writes it (the engine builds the header from its store), and the page reads the
// same, so that it can decode them. A name that needs encoding (non-ASCII and "%") shows it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/utils.h"
#include "login_screens_fixture.h"
#include "maker/account_server.h"

using namespace desktoptest;

namespace {

constexpr const char* kPlayer = "玩家10%";

TEST_F(LoginScreensTest, AfterALoginAndARelaunchTheRequestAndThePageCarryTheLoginEncodedInItsOrder) {
    throughLoopbackProxy();
    accounts.addAccount(kPlayer, maker::md5Hex("secret 1"));
    startLoggedOut();
    tarnu().txt_Name->setText(kPlayer);
    tarnu().txt_Pwd->setText("secret 1");
    tarnu().login_click();
    ASSERT_TRUE(waitFor([&] { return reports("load").size() >= 2 || vorntest::topAlert(); }));
    ASSERT_EQ(reports("load").size(), 2u) << vorntest::topAlertMessage().value_or("");
    ASSERT_EQ(context().userDefaults().string("sns_nickname"), kPlayer);

    const auto stored = [&](const char* key) { return context().userDefaults().string(key).value_or(""); };
    const std::string pairs = "sns_uid=" + stored("sns_uid") + "; sns_user=" + Utils::urlEncodedString(kPlayer) +
                              "; sns_auth=" + Utils::urlEncodedString(stored("sns_auth")) +
                              "; sns_syninfo=" + Utils::urlEncodedString(stored("sns_syninfo")) +
                              "; sns_nickname=" + Utils::urlEncodedString(kPlayer);
    const auto expectTheLoginOnTheWireAndInThePage = [&](std::size_t loads) {
        const std::vector<std::string> heads = requestHeadsTo(kGamePagePath);
        ASSERT_EQ(heads.size(), loads);
        EXPECT_NE(heads.back().find("Cookie: " + pairs + "\r\n"), std::string::npos) << heads.back();
        // The page: the same cookies, each name once. (The page's own reading keeps the order in
        // which its process first saw the names, which a page cookie script may have set.)
        std::vector<std::string> pageCookies = cookiePairs(lastReport("load")["cookie"].get<std::string>());
        std::erase_if(pageCookies, [](const std::string& pair) { return !pair.starts_with("sns_"); });
        std::vector<std::string> expected = cookiePairs(pairs);
        std::sort(pageCookies.begin(), pageCookies.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pageCookies, expected) << lastReport("load");
    };
    expectTheLoginOnTheWireAndInThePage(2);

    const std::size_t before = reports("decoded").size();
    runInPage("report('decoded', decodeURIComponent(document.cookie.match(/sns_nickname=([^;]*)/)[1]))");
    ASSERT_TRUE(waitForReports("decoded", before + 1));
    EXPECT_EQ(lastReport("decoded"), kPlayer);

    // The next launch sends the stored login the same way.
    session.reset();
    start();
    ASSERT_TRUE(waitForReports("load", 3));
    expectTheLoginOnTheWireAndInThePage(3);
}

}  // namespace
