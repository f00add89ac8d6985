// The native logins when they do not succeed: empty fields, no network, a refusal, a garbled or
// hostile reply, a failed exchange. The player sees the alert or the bar; nothing stored changes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/account_stage.h"
#include "maker/account_server.h"
#include "platform/views/hud.h"
#include "platform/views/notification_bar.h"
#include "support/view_queries.h"

using flowtest::AccountStage;
using maker::Fault;
using maker::Reply;

namespace {

// The exact text the top bar carries when a request stops for want of network; it is compared
// verbatim, so a changed wording in the client must change here too.
const std::string kNoNetwork = "错误 网络无连接";

struct Request {
    const char* what;
    std::string path;
    std::function<void(AccountStage&)> send;
};

// The four requests, each with what its form or caller would give it.
std::vector<Request> allRequests() {
    // Built afresh on each call; other tests take element 0, so the password login that posts to
    // /Mobileapp/Login must stay first.
    return {
        {"login", "/Mobileapp/Login",
         [](AccountStage& stage) {
             stage.fill(stage.tarnu().txt_Name, "player1");
             stage.fill(stage.tarnu().txt_Pwd, "pw");
             stage.tarnu().login_click();
         }},
        {"registration", "/Mobileapp/fastRegVorn",
         [](AccountStage& stage) {
             stage.fill(stage.tarnu().reg_txt_Name, "player2");
             stage.fill(stage.tarnu().reg_txt_Pwd, "pw1234");
             stage.tarnu().reg_click();
         }},
        {"log in again", "/Mobileapp/historyLogin",
         [](AccountStage& stage) {
             // No form fields here: logging in again goes by the current user, the account that
             // seed saves.
             stage.tarnu().currentuser = "player1";
             stage.tarnu().historyLogin_click();
         }},
        {"open login", "/Mobileapp/OpenLogin",
         [](AccountStage& stage) { stage.tarnu().OpenLogin("openid1", "qq", "token1"); }},
    };
}

// A stage with a saved account and a stored login type, so that a change to either shows.
void seed(AccountStage& stage) {
    // The saved password is the MD5 hex of "pw"; with the current user and login type 1 also set,
    // storedLogin() holds values whose change a comparison with `before` would catch.
    stage.tarnu().saveHistoryUserInfo("player1", maker::md5Hex("pw"));
    stage.tarnu().currentuser = "player1";
    stage.tarnu().setLogintype(1);
}

// Exactly one bar, at the top, with the no-network text and no activity indicator, and no alert
// beside it; a failed ASSERT returns from this helper only, so the caller's own checks still run.
void expectTheBarOnly(AccountStage& stage, const std::string& what) {
    const auto bars = stage.shownBars();
    ASSERT_EQ(bars.size(), 1u) << what;
    EXPECT_EQ(bars[0]->text(), kNoNetwork) << what;
    EXPECT_EQ(bars[0]->edge(), platform::NotificationBarEdge::Top) << what;
    EXPECT_FALSE(bars[0]->showsActivity()) << what;
    EXPECT_EQ(vorntest::topAlert(), nullptr) << what;
}

// Every request meets every outcome, 4 × 6 = 24 cases, each on a fresh stage so no alert, bar or
// cookie carries over from one case to the next.
TEST(AccountLoginFailures, RefusalsAndFailedExchangesChangeNothingStored) {
    enum class Shows { Alert, Bar };
    struct Outcome {
        const char* what;
        std::function<void(maker::StandInServer&, const std::string& path)> arrange;
        Shows shows;
        // nullopt expects an alert without a message; both sides become "" in the comparison
        // below.
        std::optional<std::string> message;  // of the alert
    };
    const Outcome outcomes[] = {
        {"refusal",
         [](maker::StandInServer& server, const std::string& path) {
             // A refused reply's cookies are not taken either.
             server.handle(path, [](const maker::RecordedRequest&) {
                 // The cookie on a refused reply must not be stored, while the alert shows the
                 // server's refusal text.
                 return maker::refusal("账号已冻结").setCookie("sns_auth=stolen; path=/; domain=.vorn.localhost");
             });
         },
         Shows::Alert, "账号已冻结"},
        {"garbled body",
         [](maker::StandInServer& server, const std::string& path) { server.setFault(path, Fault::GarbledBody); },
         Shows::Alert, std::nullopt},
        {"HTTP 500",
         [](maker::StandInServer& server, const std::string& path) { server.setFault(path, Fault::ServerError); },
         Shows::Bar, std::nullopt},
        {"dropped connection",
         [](maker::StandInServer& server, const std::string& path) { server.setFault(path, Fault::DropConnection); },
         Shows::Bar, std::nullopt},
        // Bodies beyond the reply limit fail as a time-out would, and as soon as they pass it.
        {"body over the size limit",
         [](maker::StandInServer& server, const std::string& path) {
             server.handle(path, [](const maker::RecordedRequest&) {
                 // A body of 6 × 1024 × 1024 pad characters that still carries status 1 and a
                 // cookie; the case expects the bar and an unchanged stored login all the same.
                 return Reply::text(R"({"status":1,"pad":")" + std::string(6 * 1024 * 1024, 'x') + "\"}")
                     .setCookie("sns_auth=x; path=/; domain=.vorn.localhost");
             });
         },
         Shows::Bar, std::nullopt},
        {"endless body",
         [](maker::StandInServer& server, const std::string& path) { server.setFault(path, Fault::EndlessBody); },
         Shows::Bar, std::nullopt},
    };
    for (const Request& request : allRequests()) {
        for (const Outcome& outcome : outcomes) {
            const std::string what = std::string(request.what) + ", " + outcome.what;
            AccountStage stage;
            seed(stage);
            outcome.arrange(stage.server(), request.path);
            // Taken after seeding and arranging but before sending, so the final comparison covers
            // only what the request and its reply changed.
            const AccountStage::StoredLogin before = stage.storedLogin();

            request.send(stage);
            // A false result ends the whole test, not just this case, since ASSERT returns from
            // the test body.
            ASSERT_TRUE(stage.settleReply()) << what;

            EXPECT_EQ(stage.server().requestsTo(request.path).size(), 1u) << what;
            if (outcome.shows == Shows::Alert) {
                EXPECT_EQ(vorntest::topAlertTitle(), "提示") << what;
                // value_or on both sides makes a missing message equal to an expected nullopt.
                EXPECT_EQ(vorntest::topAlertMessage().value_or(""), outcome.message.value_or("")) << what;
                EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"取消"}) << what;
                EXPECT_TRUE(stage.shownBars().empty()) << what;
                // Answering the alert comes before the checks below, so a retry or reload started
                // by dismissing it would show in them.
                EXPECT_TRUE(vorntest::answerAlert("取消")) << what;
            } else {
                expectTheBarOnly(stage, what);
            }
            // No retry, no reload, the login screens stay, nothing stored changed.
            EXPECT_EQ(stage.server().requestsTo(request.path).size(), 1u) << what;
            // The single load is the stage's first page; a second would mean the client went on as
            // after a login, as CookiesForAForeignDomainAreNotTaken expects on success.
            EXPECT_EQ(stage.loadCount(), 1u) << what;
            EXPECT_TRUE(stage.tarnu().loginMainView->isVisible()) << what;
            // Compared through == inside EXPECT_TRUE, so a failure names the case through `what`
            // but not the field that differs.
            EXPECT_TRUE(stage.storedLogin() == before) << what;
            // Every HUD the request raised must be hidden again once the reply has settled.
            for (platform::Hud* hud : stage.huds()) EXPECT_FALSE(hud->isShowing()) << what;
        }
    }
}

// Only the password login is used: each body has a shape the client must not read as a success,
// served with a cookie that must not be stored.
TEST(AccountLoginFailures, RepliesOfTheWrongShapeAreRefusals) {
    struct Case {
        const char* what;
        std::string body;
        std::optional<std::string> message;
    };
    // The alert carries info only where info is a string; 4294967297 is 2^32 + 1, whose low 32
    // bits are 1, yet it must still be refused, and the deep case has 200000 opening brackets
    // matched by as many closing ones.
    const Case cases[] = {
        {"status in an array, info a number", R"({"status":[1],"info":5})", std::nullopt},
        {"status an object, info an array", R"({"status":{"v":1},"info":["a"]})", std::nullopt},
        {"status past 32 bits", R"({"status":4294967297,"info":"溢出"})", "溢出"},
        {"status missing", R"({"info":"无状态"})", "无状态"},
        {"an array", R"([{"status":1}])", std::nullopt},
        {"an HTML page", "<html><body>{\"status\":1}</body></html>", std::nullopt},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']'), std::nullopt},
    };
    // A fresh stage per case; seed gives the stored login something that would change.
    for (const Case& c : cases) {
        AccountStage stage;
        seed(stage);
        stage.server().handle("/Mobileapp/Login", [body = c.body](const maker::RecordedRequest&) {
            return Reply::text(body).setCookie("sns_auth=x; path=/; domain=.vorn.localhost");
        });
        const AccountStage::StoredLogin before = stage.storedLogin();
        // Element 0 is the password login, matching the path handled above.
        allRequests()[0].send(stage);
        ASSERT_TRUE(stage.settleReply()) << c.what;
        EXPECT_EQ(vorntest::topAlertTitle(), "提示") << c.what;
        EXPECT_EQ(vorntest::topAlertMessage().value_or(""), c.message.value_or("")) << c.what;
        EXPECT_TRUE(stage.storedLogin() == before) << c.what;
        // One load only: the client did not go on to the logged-in page.
        EXPECT_EQ(stage.loadCount(), 1u) << c.what;
    }
}

// A successful login whose cookies carry four scopes: another domain, a sibling host, no domain
// and no value, and the client's own domain; only the last may reach user defaults.
TEST(AccountLoginFailures, CookiesForAForeignDomainAreNotTaken) {
    AccountStage stage;
    stage.server().handle("/Mobileapp/Login", [](const maker::RecordedRequest&) {
        return Reply::json({{"status", 1}})
            .setCookie("sns_auth=evil; path=/; domain=.evil.localhost")
            .setCookie("sns_nickname=evil; path=/; domain=www.vorn.localhost")  // a sibling host
            .setCookie("sns_user; path=/")
            .setCookie("sns_uid=8; path=/; domain=.vorn.localhost");
    });
    allRequests()[0].send(stage);
    ASSERT_TRUE(stage.settleReply());
    // Two loads mean the login counted as a success; if not, the alert's message is printed to
    // show why.
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");

    platform::UserDefaults& defaults = stage.client().context().userDefaults();
    EXPECT_EQ(defaults.string("sns_uid"), "8");
    for (const char* key : {"sns_auth", "sns_nickname", "sns_user"}) EXPECT_FALSE(defaults.object(key)) << key;
    // sns_uid alone yields no cookie header: without sns_auth the stage reports no logged-in
    // header.
    EXPECT_EQ(stage.lastCookieHeader(), std::nullopt);  // no sns_auth: not logged in
}

// With the network flag off, each request must stop before sending anything or showing a HUD,
// leaving only the bar.
TEST(AccountLoginFailures, WithTheNetworkFlagDownNothingIsSentAndNoHudShows) {
    for (const Request& request : allRequests()) {
        AccountStage stage;
        seed(stage);
        stage.setNetworkFlag(false);
        const AccountStage::StoredLogin before = stage.storedLogin();

        request.send(stage);
        // drain rather than settleReply: nothing is sent, so there is no reply to wait for, only
        // queued client work.
        stage.client().drain();

        expectTheBarOnly(stage, request.what);
        EXPECT_TRUE(stage.huds().empty()) << request.what;
        EXPECT_TRUE(stage.accountRequests().empty()) << request.what;
        EXPECT_TRUE(stage.storedLogin() == before) << request.what;

        // The bar hides itself.
        stage.client().runLoop().advance(3);
        // After the stage's run loop is advanced by 3, the bar is gone with no input from the
        // player.
        EXPECT_TRUE(stage.shownBars().empty()) << request.what;
    }
}

// The open login's connection is dropped after the flag went down; the failure then shows neither
// bar nor alert, and only the HUD goes away.
TEST(AccountLoginFailures, AFlagThatWentDownDuringTheExchangeShowsNothing) {
    AccountStage stage;
    stage.server().setFault("/Mobileapp/OpenLogin", Fault::DropConnection);
    stage.tarnu().OpenLogin("openid1", "wx", "token1");
    stage.setNetworkFlag(false);  // the probe lost the network meanwhile

    // at(0) is the HUD the open login raised; at throws if none was shown, which fails the test.
    ASSERT_TRUE(stage.settle([&] { return !stage.huds().at(0)->isShowing(); }));
    EXPECT_TRUE(stage.shownBars().empty());
    EXPECT_EQ(vorntest::topAlert(), nullptr);
}

// The field checks run before the network test: with the flag down, only a case that passes them
// reaches the no-network bar.
TEST(AccountLoginFailures, EmptyFieldsAreRefusedBeforeTheNetworkTest) {
    struct Case {
        std::optional<std::string> name;  // nullopt: the field does not exist
        std::optional<std::string> password;
        std::optional<std::string> alert;  // nullopt: sent
    };
    // A nullopt field is removed from the form by resetting it, and it is refused the same as an
    // empty one.
    const Case cases[] = {
        {"", "pw", "用户名/手机不能为空"},         {std::nullopt, "pw", "用户名/手机不能为空"},
        {"", "", "用户名/手机不能为空"},           {"player1", "", "密码不能为空"},
        {"player1", std::nullopt, "密码不能为空"}, {" ", " ", std::nullopt},  // spaces are text
    };
    for (const Case& c : cases) {
        AccountStage stage;
        stage.setNetworkFlag(false);
        if (c.name) stage.fill(stage.tarnu().txt_Name, *c.name);
        else stage.tarnu().txt_Name.reset();
        if (c.password) stage.fill(stage.tarnu().txt_Pwd, *c.password);
        else stage.tarnu().txt_Pwd.reset();

        stage.tarnu().login_click();
        stage.client().drain();
        const std::string what = c.name.value_or("<none>") + "/" + c.password.value_or("<none>");
        EXPECT_TRUE(stage.accountRequests().empty()) << what;
        if (c.alert) {
            EXPECT_EQ(vorntest::topAlertTitle(), "提示") << what;
            EXPECT_EQ(vorntest::topAlertMessage(), *c.alert) << what;
            EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"我知道了"}) << what;
            EXPECT_TRUE(stage.shownBars().empty()) << what;
        } else {
            expectTheBarOnly(stage, what);  // past the checks, stopped by the network test
        }
    }
}

}  // namespace
