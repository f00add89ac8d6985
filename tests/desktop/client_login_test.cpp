// The account login in the desktop window: the player types a name and a password into the panel's
// fields, clicks "登 录", and the game page comes back logged in; a refusal leaves nothing stored.
#include <set>
#include <string>

#include "core/utils.h"
#include "login_screens_fixture.h"
#include "maker/account_server.h"

using namespace desktoptest;

namespace {

TEST_F(LoginScreensTest, TypedNameAndPasswordLogInAndThePageShowsTheNewCookies) {
    accounts.addAccount("player1", maker::md5Hex("secret 1"));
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
    const auto pageRequests = server().requestsTo(kGamePagePath);
    ASSERT_EQ(pageRequests.size(), 2u);
    const std::string uid = context().userDefaults().string("sns_uid").value_or("");
    ASSERT_FALSE(uid.empty());
    EXPECT_NE(pageRequests[1].header("Cookie").value_or("").find("sns_uid=" + uid + ";"), std::string::npos);
    const std::set<std::string> expected = {
        "sns_uid=" + uid, "sns_user=player1",
        "sns_auth=" + Utils::urlEncodedString(context().userDefaults().string("sns_auth").value_or("")),
        "sns_syninfo=" + Utils::urlEncodedString(context().userDefaults().string("sns_syninfo").value_or("")),
        "sns_nickname=player1"};
    const std::vector<std::string> pageCookies = cookiePairs(lastReport("load")["cookie"].get<std::string>());
    EXPECT_EQ(std::set<std::string>(pageCookies.begin(), pageCookies.end()), expected);
}

TEST_F(LoginScreensTest, AWrongPasswordShowsTheRefusalAndStoresNothing) {
    accounts.addAccount("player1", maker::md5Hex("secret 1"));
    startLoggedOut();
    ASSERT_TRUE(logInWith("player1", "wrong"));

    ASSERT_TRUE(waitFor([] { return vorntest::topAlert() != nullptr; }));
    EXPECT_EQ(vorntest::topAlertMessage(), maker::kWrongPasswordInfo);
    ASSERT_EQ(server().requestsTo(maker::kLoginPath).size(), 1u);
    EXPECT_FALSE(context().userDefaults().string("sns_auth"));
    EXPECT_FALSE(context().userDefaults().string("sns_user"));
    EXPECT_FALSE(context().userDefaults().object("dicUsers"));
    EXPECT_FALSE(context().keychain().get("vnlogintype"));
    EXPECT_EQ(server().requestsTo(kGamePagePath).size(), 1u) << "the page is not reloaded";

    // The alert goes at a click, and the panel stays for another try.
    ASSERT_TRUE(clickButton("取消", vorntest::topAlert()));
    EXPECT_TRUE(waitFor([] { return vorntest::topAlert() == nullptr; }));
    EXPECT_TRUE(tarnu().vnLoginView->isVisible());
}

TEST_F(LoginScreensTest, ClickingIntoTheSecondFieldLeavesThePanelWhereItWas) {
    startLoggedOut();
    ASSERT_TRUE(openAccountPanel());
    const platform::Rect panel = tarnu().vnLoginView->frame();
    const platform::Rect passwordField = platform::gtk::windowFrameOf(*tarnu().txt_Pwd);

    // No on-screen keyboard covers the desktop window: nothing moves out of its way.
    ASSERT_TRUE(typeInto(*tarnu().txt_Name, "player1"));
    ASSERT_TRUE(clickThrough(*tarnu().txt_Pwd));
    EXPECT_EQ(session->renderer().fieldEditor().field(), tarnu().txt_Pwd.get());
    for (const auto& moved :
         {tarnu().vnLoginView, tarnu().fastRegView, tarnu().otherLoginMainView, tarnu().mobileRegView}) {
        EXPECT_EQ(moved->frame(), panel);
        EXPECT_EQ(moved->presentationFrame(), panel) << "no animation either";
    }
    EXPECT_EQ(platform::gtk::windowFrameOf(*tarnu().txt_Pwd), passwordField);
}

}  // namespace
