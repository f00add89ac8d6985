// The account login in the desktop window: the player types a name and a password into the panel's
// fields, clicks "登 录", and the game page comes back logged in; a refusal leaves nothing stored.
#include <set>
#include <sstream>
#include <string>

#include "core/utils.h"
#include "login_screens_fixture.h"
#include "maker/account_server.h"

using namespace desktoptest;

namespace {

// The pairs of a cookie text ("a=1; b=2"), in no particular order.
std::set<std::string> cookiePairs(const std::string& text) {
    std::set<std::string> pairs;
    std::istringstream parts(text);
    for (std::string pair; std::getline(parts, pair, ';');) {
        const std::size_t start = pair.find_first_not_of(' ');
        if (start != std::string::npos) pairs.insert(pair.substr(start));
    }
    return pairs;
}

TEST_F(LoginScreensTest, TypedNameAndPasswordLogInAndThePageShowsTheNewCookies) {
    accounts->addAccount("player1", maker::md5Hex("secret 1"));
    startLoggedOut();
    ASSERT_TRUE(logInWith("player1", "secret 1"));

    ASSERT_TRUE(waitFor([&] { return reports("load").size() >= 2 || vorntest::topAlert(); }));
    ASSERT_EQ(reports("load").size(), 2u) << vorntest::topAlertMessage().value_or("");
    EXPECT_EQ(context().userDefaults().string("sns_user"), "player1");
    EXPECT_EQ(context().keychain().get("vnlogintype"), "2");
    EXPECT_FALSE(tarnu().loginMainView->isVisible());
    EXPECT_FALSE(tarnu().vnLoginView->isVisible());

    // The reload carried the new login, and the page reads it with the values encoded as the
    // client sends them.
    const auto pageRequests = server.requestsTo(kGamePagePath);
    ASSERT_EQ(pageRequests.size(), 2u);
    const std::string uid = context().userDefaults().string("sns_uid").value_or("");
    ASSERT_FALSE(uid.empty());
    EXPECT_NE(pageRequests[1].header("Cookie").value_or("").find("sns_uid=" + uid + ";"), std::string::npos);
    const std::set<std::string> expected = {
        "sns_uid=" + uid,
        "sns_user=player1",
        "sns_auth=" + Utils::urlEncodedString(context().userDefaults().string("sns_auth").value_or("")),
        "sns_syninfo=" + Utils::urlEncodedString(context().userDefaults().string("sns_syninfo").value_or("")),
        "sns_nickname=player1"};
    EXPECT_EQ(cookiePairs(lastReport("load")["cookie"].get<std::string>()), expected);
}

TEST_F(LoginScreensTest, AWrongPasswordShowsTheRefusalAndStoresNothing) {
    accounts->addAccount("player1", maker::md5Hex("secret 1"));
    startLoggedOut();
    ASSERT_TRUE(logInWith("player1", "wrong"));

    ASSERT_TRUE(waitFor([] { return vorntest::topAlert() != nullptr; }));
    EXPECT_EQ(vorntest::topAlertMessage(), maker::kWrongPasswordInfo);
    ASSERT_EQ(server.requestsTo(maker::kLoginPath).size(), 1u);
    EXPECT_FALSE(context().userDefaults().string("sns_auth"));
    EXPECT_FALSE(context().userDefaults().string("sns_user"));
    EXPECT_FALSE(context().userDefaults().object("dicUsers"));
    EXPECT_FALSE(context().keychain().get("vnlogintype"));
    EXPECT_EQ(server.requestsTo(kGamePagePath).size(), 1u) << "the page is not reloaded";

    // The alert goes at a click, and the panel stays for another try.
    ASSERT_TRUE(clickButton("取消", vorntest::topAlert()));
    EXPECT_TRUE(waitFor([] { return vorntest::topAlert() == nullptr; }));
    EXPECT_TRUE(tarnu().vnLoginView->isVisible());
}

}  // namespace
