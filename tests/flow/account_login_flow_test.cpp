// The native logins against the stand-in account server: what each request carries, and what a
// successful one leaves behind (the login, the login type, the saved account, the reloaded page).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/utils.h"
#include "flow/account_stage.h"
#include "maker/account_server.h"
#include "platform/views/hud.h"
#include "support/api_requests.h"
#include "support/view_queries.h"

using flowtest::AccountStage;
using maker::md5Hex;

namespace {

// The query the client must send: the fields in order, values encoded, the signature over the raw
// values with the key last. `time` is what the request carried.
std::string expectedQuery(const std::vector<std::pair<std::string, std::string>>& encodedFields) {
    // Joins already-encoded pairs with "&" and adds no encoding of its own; the separator goes
    // only between pairs, so {{"a","1"},{"b","x%20y"}} gives "a=1&b=x%20y". Callers list the
    // fields in the order the client must send them, so a reordered request fails the comparison.
    std::string query;
    for (const auto& [name, value] : encodedFields) query += (query.empty() ? "" : "&") + name + "=" + value;
    return query;
}

// Appends the signing key to the raw values and hashes the result. For the account login the
// source is "1" + "player1" + hash + time, with no separators and no encoding, so "guest 7" is
// signed with its space.
std::string sign(const std::string& source) { return md5Hex(source + AppSettings::Get().SigningKey); }

// What a successful login stores and shows, whatever the request.
void expectLoggedIn(AccountStage& stage, const std::string& user, const std::string& nickname) {
    platform::UserDefaults& defaults = stage.client().context().userDefaults();
    EXPECT_EQ(defaults.string("cookie"), "1");
    EXPECT_EQ(defaults.string("sns_user"), user);  // percent-decoded
    EXPECT_EQ(defaults.string("sns_nickname"), nickname);
    const std::optional<std::string> auth = defaults.string("sns_auth");
    ASSERT_TRUE(auth);
    EXPECT_TRUE(auth->ends_with("=="));  // sent as %3D%3D
    const std::optional<std::string> uid = defaults.string("sns_uid");
    const std::optional<std::string> syninfo = defaults.string("sns_syninfo");
    // Both are asserted rather than expected, because the cookie check below dereferences them.
    ASSERT_TRUE(uid && syninfo);

    // Every login panel must be gone; a panel that was never created (null) passes as well as a
    // hidden one.
    EXPECT_FALSE(stage.tarnu().loginMainView->isVisible());
    for (const auto& panel : {stage.tarnu().vnLoginView, stage.tarnu().fastRegView, stage.tarnu().otherLoginMainView})
        EXPECT_TRUE(!panel || !panel->isVisible());
    // One load at launch plus the reload after the login. A refused login leaves the count at 1.
    ASSERT_EQ(stage.loadCount(), 2u);
    EXPECT_EQ(stage.client().page().loads().back().url, AppSettings::Get().GamePageUrl);
    // The header lists uid, user, auth, syninfo and nickname in that order. Only auth and syninfo
    // are URL-encoded, so "guest 7" goes in with its space and an auth ending "==" goes in ending
    // "%3D%3D".
    EXPECT_EQ(stage.lastCookieHeader(),
              "sns_uid=" + *uid + "; sns_user=" + user + "; sns_auth=" + Utils::urlEncodedString(*auth) +
                  "; sns_syninfo=" + Utils::urlEncodedString(*syninfo) + "; sns_nickname=" + nickname);
}

// The client sends the MD5 of the typed password, so the server's account is registered with
// md5Hex("secret 1") and the raw password must never reach the query.
TEST(AccountLoginFlow, AccountLoginSendsTheSignedHashAndLogsIn) {
    AccountStage stage;
    const std::string hash = md5Hex("secret 1");
    stage.accounts().addAccount("player1", hash);
    ASSERT_TRUE(stage.openAccountPanel());
    ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().txt_Name, "player1"));
    ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().txt_Pwd, "secret 1"));

    ASSERT_TRUE(vorntest::tapButton("登 录"));
    ASSERT_TRUE(stage.settleReply());
    // Two loads mean the reply led to the reload; on failure, the top alert's message, if any, is
    // printed to say why.
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");

    const auto requests = stage.accountRequests();
    ASSERT_EQ(requests.size(), 1u);
    const maker::RecordedRequest& sent = requests[0];
    // Every parameter rides in the query of a POST with an empty body.
    EXPECT_TRUE(vorntest::isApiPost(sent));
    EXPECT_EQ(sent.path, "/Mobileapp/Login");
    EXPECT_EQ(sent.body, "");
    const std::string time = sent.queryValue("time").value_or("");
    // Only the time's length of thirteen characters is fixed; the value the client sent feeds the
    // expected signature.
    EXPECT_EQ(time.size(), 13u);
    // The sign covers appid, username, the hash and the time only, not gameid or aid.
    EXPECT_EQ(sent.rawQuery, expectedQuery({{"appid", "1"},
                                            {"username", "player1"},
                                            {"password", hash},
                                            {"time", time},
                                            {"sign", sign("1player1" + hash + time)},
                                            {"gameid", "117"},
                                            {"aid", AppSettings::Get().Aid}}));
    EXPECT_EQ(sent.rawQuery.find("secret"), std::string::npos);

    expectLoggedIn(stage, "player1", "player1");
    // The account login records login type "2" in the keychain.
    EXPECT_EQ(stage.client().context().keychain().get("vnlogintype"), "2");
    EXPECT_EQ(stage.tarnu().currentuser, "player1");
    // The account is saved with its hash both in memory and under "dicUsers" in the user defaults.
    EXPECT_EQ(stage.tarnu().historyUsers, nlohmann::json({{"player1", hash}}));
    EXPECT_EQ(stage.client().context().userDefaults().object("dicUsers"), nlohmann::json({{"player1", hash}}));
    EXPECT_EQ(vorntest::topAlert(), nullptr);

    // The login and the saved account survive a relaunch.
    stage.client().relaunch();
    EXPECT_FALSE(stage.tarnu().loginMainView->isVisible());
    EXPECT_EQ(stage.tarnu().historyUsers, nlohmann::json({{"player1", hash}}));
}

// Each name must travel percent-encoded: a space as %20 rather than "+", a "+" as %2B, and
// non-ASCII text as its UTF-8 bytes. The stored login uses the raw name, and "(null)" is an
// ordinary literal name here.
TEST(AccountLoginFlow, NamesWithQueryCharactersAreSentEncodedAndSignedRaw) {
    struct Case {
        std::string name;
        std::string encoded;
    };
    const Case cases[] = {
        {"a&b=c", "a%26b%3Dc"},       {"x+y%z", "x%2By%25z"},
        {"two words", "two%20words"}, {"玩家一号", "%E7%8E%A9%E5%AE%B6%E4%B8%80%E5%8F%B7"},
        {"(null)", "%28null%29"},
    };
    for (const Case& c : cases) {
        // A fresh stage per case, so each name's account and stored login start empty.
        AccountStage stage;
        stage.accounts().addAccount(c.name, md5Hex("pw1234"));
        ASSERT_TRUE(stage.openAccountPanel());
        ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().txt_Name, c.name)) << c.name;
        ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().txt_Pwd, "pw1234"));
        ASSERT_TRUE(vorntest::tapButton("登 录")) << c.name;
        // The server decodes the values and checks the signature over them: it logs the player in.
        ASSERT_TRUE(stage.settleReply()) << c.name;
        ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");
        const maker::RecordedRequest sent = stage.accountRequests().at(0);
        // Matching between "&username=" and "&password=" checks both the encoding and the field's
        // place in the order.
        EXPECT_NE(sent.rawQuery.find("&username=" + c.encoded + "&password="), std::string::npos) << sent.rawQuery;
        // queryValue decodes, so it must give back the raw name.
        EXPECT_EQ(sent.queryValue("username"), c.name);
        EXPECT_EQ(stage.client().context().userDefaults().string("sns_user"), c.name);
        EXPECT_EQ(stage.tarnu().currentuser, c.name);
    }
}

// The history starts with an old hash for player1 and the server knows only the new one. Two taps
// before settling must send two requests and handle both replies.
TEST(AccountLoginFlow, ARepeatedLoginReplacesTheSavedHashAndTwoTapsAreBothHandled) {
    AccountStage stage;
    stage.tarnu().saveHistoryUserInfo("player1", md5Hex("old123"));
    stage.accounts().addAccount("player1", md5Hex("new123"));
    ASSERT_TRUE(stage.openAccountPanel());
    ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().txt_Name, "player1"));
    ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().txt_Pwd, "new123"));

    ASSERT_TRUE(vorntest::tapButton("登 录"));
    ASSERT_TRUE(vorntest::tapButton("登 录"));
    // Three loads are the launch plus one reload per handled reply; an alert ends the wait early
    // so the count check can report it.
    ASSERT_TRUE(stage.settle([&] { return stage.loadCount() == 3 || vorntest::topAlert(); }));
    ASSERT_EQ(stage.loadCount(), 3u);
    EXPECT_EQ(stage.accountRequests().size(), 2u);
    // One entry for player1 with the new hash: a repeated login replaces the entry and never adds
    // a second one.
    EXPECT_EQ(stage.tarnu().historyUsers, nlohmann::json({{"player1", md5Hex("new123")}}));
}

// Registration goes to its own path and names the hash "pwd" instead of "password"; otherwise the
// query is built and signed as for the account login.
TEST(AccountLoginFlow, RegistrationCreatesTheAccountAndIsALogin) {
    AccountStage stage;
    ASSERT_TRUE(stage.openRegistrationPanel());
    ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().reg_txt_Name, "newcomer"));
    ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().reg_txt_Pwd, "abc123"));

    ASSERT_TRUE(vorntest::tapButton("注 册 账 号"));
    ASSERT_TRUE(stage.settleReply());
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");

    const maker::RecordedRequest sent = stage.accountRequests().at(0);
    EXPECT_EQ(sent.path, "/Mobileapp/fastRegVorn");
    const std::string hash = md5Hex("abc123");
    const std::string time = sent.queryValue("time").value_or("");
    EXPECT_EQ(sent.rawQuery, expectedQuery({{"appid", "1"},
                                            {"username", "newcomer"},
                                            {"pwd", hash},
                                            {"time", time},
                                            {"sign", sign("1newcomer" + hash + time)},
                                            {"gameid", "117"},
                                            {"aid", AppSettings::Get().Aid}}));
    // The server now holds the account under the hash the client sent.
    EXPECT_EQ(stage.accounts().passwordHash("newcomer"), hash);
    expectLoggedIn(stage, "newcomer", "newcomer");
    // A registration counts as an account login, type "2".
    EXPECT_EQ(stage.client().context().keychain().get("vnlogintype"), "2");
    EXPECT_EQ(stage.tarnu().currentuser, "newcomer");
    EXPECT_EQ(stage.tarnu().historyUsers, nlohmann::json({{"newcomer", hash}}));
}

TEST(AccountLoginFlow, AfterALogoutLogInAgainUsesTheSavedHashAndKeepsTheLoginType) {
    const std::string hash = md5Hex("guestpw");
    // Stores a logged-in guest before the client starts: a session for "guest 7", its hash under
    // "dicUsers", and login type "1".
    AccountStage stage([&](platform::LaunchContext& context) {
        context.userDefaults().set("sns_auth", "old");
        context.userDefaults().set("sns_user", "guest 7");
        context.userDefaults().set("cookie", "1");
        context.userDefaults().set("dicUsers", nlohmann::json({{"guest 7", hash}}));
        context.keychain().set("vnlogintype", "1");
    });
    stage.accounts().addAccount("guest 7", hash);
    // The page asks the client to log out. drain lets that message be handled, so the
    // saved-account panel showing the name is up before the tap.
    ASSERT_TRUE(stage.client().page().postMessage("vnLogout", nullptr));
    stage.client().drain();
    ASSERT_TRUE(stage.tarnu().historyLoginView && stage.tarnu().historyLoginView->isVisible());
    ASSERT_TRUE(vorntest::isTextVisible("guest 7"));

    ASSERT_TRUE(vorntest::tapButton("登 录"));
    ASSERT_TRUE(stage.settleReply());
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");

    const maker::RecordedRequest sent = stage.accountRequests().at(0);
    EXPECT_EQ(sent.path, "/Mobileapp/historyLogin");
    const std::string time = sent.queryValue("time").value_or("");
    // Logging in again sends the saved hash from the history under "pwd"; the name is encoded in
    // the query but signed raw.
    EXPECT_EQ(sent.rawQuery, expectedQuery({{"appid", "1"},
                                            {"username", "guest%207"},
                                            {"pwd", hash},
                                            {"time", time},
                                            {"sign", sign("1guest 7" + hash + time)},
                                            {"gameid", "117"},
                                            {"aid", AppSettings::Get().Aid}}));
    expectLoggedIn(stage, "guest 7", "guest 7");
    // Unlike the account login, this keeps the stored type "1".
    EXPECT_EQ(stage.client().context().keychain().get("vnlogintype"), "1");
    EXPECT_EQ(stage.tarnu().historyUsers, nlohmann::json({{"guest 7", hash}}));
}

// With no saved hash for the current user, the client sends the text "(null)" in its place,
// encoded in the query but signed raw.
TEST(AccountLoginFlow, LogInAgainWithoutASavedAccountSendsNullAndShowsTheRefusal) {
    AccountStage stage;
    stage.accounts().addAccount("ghost", md5Hex("pw"));
    stage.tarnu().currentuser = "ghost";

    // Called directly: no panel is opened, and currentuser was set in code above.
    stage.tarnu().historyLogin_click();
    ASSERT_TRUE(stage.settle([] { return vorntest::topAlert() != nullptr; }));

    const maker::RecordedRequest sent = stage.accountRequests().at(0);
    const std::string time = sent.queryValue("time").value_or("");
    // The surrounding "&" pins the value between two other fields.
    EXPECT_NE(sent.rawQuery.find("&pwd=%28null%29&"), std::string::npos);
    EXPECT_EQ(sent.queryValue("sign"), sign("1ghost(null)" + time));
    // The signature held: the server refuses the password, not the request.
    EXPECT_EQ(vorntest::topAlertTitle(), "提示");
    EXPECT_EQ(vorntest::topAlertMessage(), maker::kWrongPasswordInfo);
    // A refusal alert offers a single button, and the page is not reloaded.
    EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"取消"});
    EXPECT_EQ(stage.loadCount(), 1u);
}

// The open login takes an id, a type and a token. It shows a HUD at once and hides it when the
// reply is handled.
TEST(AccountLoginFlow, OpenLoginShowsTheHudRecordsType3AndLeavesTheSavedAccounts) {
    AccountStage stage;
    stage.tarnu().saveHistoryUserInfo("player1", md5Hex("pw"));
    stage.tarnu().currentuser = "player1";

    stage.tarnu().OpenLogin("oX+/1=", "wx", "tok&en 1");
    // Read before settling, so the HUD must already show while the request is out.
    const std::vector<platform::Hud*> huds = stage.huds();
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_TRUE(huds[0]->isShowing());
    EXPECT_EQ(huds[0]->labelText(), "正在加载");
    EXPECT_TRUE(huds[0]->square());
    EXPECT_FALSE(huds[0]->dimBackground());

    ASSERT_TRUE(stage.settleReply());
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");
    EXPECT_FALSE(huds[0]->isShowing());

    const maker::RecordedRequest sent = stage.accountRequests().at(0);
    EXPECT_EQ(sent.path, "/Mobileapp/OpenLogin");
    const std::string time = sent.queryValue("time").value_or("");
    // This query carries openid, opentype and token instead of a name and hash, and it has no
    // gameid. The sign covers appid, openid, opentype and time but not the token; the values are
    // signed raw and sent encoded.
    EXPECT_EQ(sent.rawQuery, expectedQuery({{"appid", "1"},
                                            {"openid", "oX%2B%2F1%3D"},
                                            {"opentype", "wx"},
                                            {"time", time},
                                            {"sign", sign("1oX+/1=wx" + time)},
                                            {"token", "tok%26en%201"},
                                            {"aid", AppSettings::Get().Aid}}));
    const std::optional<std::string> uid = stage.client().context().userDefaults().string("sns_uid");
    ASSERT_TRUE(uid);
    // The stored user is the open type, an underscore and the raw id; the nickname is a fixed text
    // prefix followed by the uid the server gave.
    expectLoggedIn(stage, "wx_oX+/1=", "玩家" + *uid);
    EXPECT_EQ(stage.client().context().keychain().get("vnlogintype"), "3");
    // The open login leaves the current user and the saved accounts as they were.
    EXPECT_EQ(stage.tarnu().currentuser, "player1");
    EXPECT_EQ(stage.tarnu().historyUsers, nlohmann::json({{"player1", md5Hex("pw")}}));
}

// The Login handler is replaced by a bare success whose status is the text "1" and which carries
// no session fields; the client must still reload the game page.
TEST(AccountLoginFlow, ASuccessWithoutCookiesStillEntersTheGame) {
    AccountStage stage;
    stage.server().handle("/Mobileapp/Login", [](const maker::RecordedRequest&) {
        return maker::Reply::json({{"status", "1"}});  // numeric text counts
    });
    // fill builds the fields in code, since no panel is opened before login_click.
    stage.fill(stage.tarnu().txt_Name, "player1");
    stage.fill(stage.tarnu().txt_Pwd, "pw");

    stage.tarnu().login_click();
    ASSERT_TRUE(stage.settleReply());
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");
    EXPECT_EQ(stage.client().context().userDefaults().string("cookie"), "1");
    // No auth is stored and no cookie header is sent, yet the cookie flag is set and the login
    // type recorded.
    EXPECT_FALSE(stage.client().context().userDefaults().object("sns_auth"));
    EXPECT_EQ(stage.lastCookieHeader(), std::nullopt);
    EXPECT_EQ(stage.client().context().keychain().get("vnlogintype"), "2");
    EXPECT_FALSE(stage.tarnu().loginMainView->isVisible());
}

}  // namespace
