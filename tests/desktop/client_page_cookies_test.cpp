// The login cookies after a login, in the desktop window: the reload's request carries the Cookie
// header of the stored login exactly (order, and each value as the request sends it), while the
// page reads its own cookies as the page cookie script wrote them, percent-encoded, so that it can
// decode them. A nickname that needs encoding (non-ASCII and "%") shows the difference.
#include <algorithm>
#include <string>
#include <vector>

#include "core/utils.h"
#include "login_screens_fixture.h"
#include "maker/account_server.h"

using namespace desktoptest;

namespace {

constexpr const char* kPlayer = "玩家10%";

TEST_F(LoginScreensTest, AfterALoginTheRequestCarriesTheHeaderAndThePageReadsItsOwnEncodedCookies) {
    throughLoopbackProxy();
    accounts.addAccount(kPlayer, maker::md5Hex("secret 1"));
    startLoggedOut();
    tarnu().txt_Name->setText(kPlayer);
    tarnu().txt_Pwd->setText("secret 1");
    tarnu().login_click();
    ASSERT_TRUE(waitFor([&] { return reports("load").size() >= 2 || vorntest::topAlert(); }));
    ASSERT_EQ(reports("load").size(), 2u) << vorntest::topAlertMessage().value_or("");
    ASSERT_EQ(context().userDefaults().string("sns_nickname"), kPlayer);

    // The request: sns_uid, sns_user, sns_auth, sns_syninfo, sns_nickname, the name and nickname
    // as stored, the other two encoded.
    const auto stored = [&](const char* key) { return context().userDefaults().string(key).value_or(""); };
    const std::string header = "Cookie: sns_uid=" + stored("sns_uid") + "; sns_user=" + kPlayer +
                               "; sns_auth=" + Utils::urlEncodedString(stored("sns_auth")) +
                               "; sns_syninfo=" + Utils::urlEncodedString(stored("sns_syninfo")) +
                               "; sns_nickname=" + kPlayer + "\r\n";
    const std::vector<std::string> heads = requestHeadsTo(kGamePagePath);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NE(heads[1].find(header), std::string::npos) << heads[1];

    // The page: what the page cookie script wrote, every value encoded, each name once.
    const std::vector<std::string> pageCookies = cookiePairs(lastReport("load")["cookie"].get<std::string>());
    const std::string nickname = "sns_nickname=" + Utils::urlEncodedString(kPlayer);
    EXPECT_EQ(std::count(pageCookies.begin(), pageCookies.end(), nickname), 1) << lastReport("load");
    EXPECT_EQ(std::count(pageCookies.begin(), pageCookies.end(), "sns_user=" + Utils::urlEncodedString(kPlayer)), 1);
    EXPECT_EQ(std::count_if(pageCookies.begin(), pageCookies.end(),
                            [](const std::string& pair) { return pair.starts_with("sns_nickname="); }),
              1);
    const std::size_t before = reports("decoded").size();
    runInPage("report('decoded', decodeURIComponent(document.cookie.match(/sns_nickname=([^;]*)/)[1]))");
    ASSERT_TRUE(waitForReports("decoded", before + 1));
    EXPECT_EQ(lastReport("decoded"), kPlayer);
}

}  // namespace
