// The login cookies on the game page's request, in the desktop window: whatever native way the
// player logged in, the server receives sns_uid, sns_user, sns_auth, sns_syninfo and sns_nickname in this
// order, with the values of the stored login. Every login first writes the page's cookies by script
// in another order, and the logins follow each other in one process, so each reload shows whether
// that order leaked into the request. (A fresh launch with a stored login: client_start_test.)
#include <functional>
#include <string>
#include <vector>

#include "login_screens_fixture.h"
#include "maker/account_server.h"
#include "maker/sms_server.h"

using namespace desktoptest;

namespace {

// The sns_* pairs of a Cookie header, in the order they came.
std::vector<std::string> loginPairsOf(const std::string& header) {
    std::vector<std::string> pairs = cookiePairs(header);
    std::erase_if(pairs, [](const std::string& pair) { return !pair.starts_with("sns_"); });
    return pairs;
}

class LoginCookieOrder : public LoginScreensTest {
protected:
    // What the request must carry for the stored login, in the fixed order. The stand-in's server
    // library percent-decodes header values, so the encoded ones read as stored too.
    std::vector<std::string> expectedPairs() {
        std::vector<std::string> pairs;
        for (const char* name : {"sns_uid", "sns_user", "sns_auth", "sns_syninfo", "sns_nickname"})
            if (std::optional<std::string> value = context().userDefaults().string(name))
                pairs.push_back(std::string(name) + "=" + *value);
        return pairs;
    }

    // Runs `login` and checks the reload it makes.
    void expectOrderedReloadAfter(const std::string& what, const std::function<void()>& login) {
        SCOPED_TRACE(what);
        const std::size_t before = server().requestsTo(kGamePagePath).size();
        login();
        ASSERT_TRUE(waitFor([&] { return server().requestsTo(kGamePagePath).size() > before || vorntest::topAlert(); }))
            << "no reload";
        ASSERT_EQ(server().requestsTo(kGamePagePath).size(), before + 1) << vorntest::topAlertMessage().value_or("");
        const std::vector<std::string> expected = expectedPairs();
        ASSERT_EQ(expected.size(), 5u) << "a login of every cookie";
        EXPECT_EQ(loginPairsOf(server().requestsTo(kGamePagePath).back().header("Cookie").value_or("")), expected);
    }

    // Once the reloaded page is up, its logout.
    void logOutFromThePage() {
        ASSERT_TRUE(waitFor([&] { return reports("load").size() >= server().requestsTo(kGamePagePath).size(); }));
        runInPage("post('vnLogout', null)");
        ASSERT_TRUE(waitFor([&] { return !context().userDefaults().string("sns_auth"); }));
    }
};

TEST_F(LoginCookieOrder, EveryWayOfLoggingInSendsTheLoginCookiesInTheirOrder) {
    accounts.addAccount("player1", maker::md5Hex("secret 1"));
    startLoggedOut();
    // Twice round: the second time the engine's store holds every cookie from the first.
    for (int round = 1; round <= 2; ++round) {
        const std::string n = std::to_string(round);
        expectOrderedReloadAfter("name login", [&] {
            tarnu().txt_Name->setText("player1");
            tarnu().txt_Pwd->setText("secret 1");
            tarnu().login_click();
        });
        logOutFromThePage();
        expectOrderedReloadAfter("log in again", [&] {
            tarnu().currentuser = "player1";
            tarnu().historyLogin_click();
        });
        logOutFromThePage();
        expectOrderedReloadAfter("registration", [&] {
            tarnu().reg_txt_Name->setText("newplayer" + n);
            tarnu().reg_txt_Pwd->setText("secret12");
            tarnu().reg_click();
        });
        logOutFromThePage();
        expectOrderedReloadAfter("phone registration", [&] {
            tarnu().mobile_txt_Name->setText("1380013800" + n);
            tarnu().btnVcode_click();
            ASSERT_TRUE(waitFor([] { return vorntest::topAlertMessage() == maker::kCodeSentInfo; }));
            ASSERT_TRUE(clickButton("确定", vorntest::topAlert()));
            ASSERT_TRUE(waitFor([] { return vorntest::topAlert() == nullptr; }));
            tarnu().mobile_txt_Pwd->setText("secret12");
            tarnu().mobile_txt_Vcode->setText(accountServer.sms->codeFor(tarnu().smsid).value_or(""));
            tarnu().mobile_reg_click();
        });
        logOutFromThePage();
        expectOrderedReloadAfter("guest", [&] {
            // A new guest enters from the result panel; the stored guest of the first round at once.
            const std::size_t before = server().requestsTo(kGamePagePath).size();
            tarnu().click_fast_Login();
            ASSERT_TRUE(waitFor([&] {
                return vorntest::findButton("立 即 登 录") || server().requestsTo(kGamePagePath).size() > before;
            }));
            if (round == 1) {
                ASSERT_TRUE(clickButton("立 即 登 录"));
            }
        });
        logOutFromThePage();
        expectOrderedReloadAfter("social", [&] { tarnu().OpenLogin("openid" + n, "qq", "token" + n); });
        logOutFromThePage();
    }
}

}  // namespace
