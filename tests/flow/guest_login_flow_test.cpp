// The guest login against the stand-in: a new guest gets the result panel, the keychain values, the
// saved account and the picture, and opens the game from the panel; a stored guest logs in at once;
// refusals and failures change nothing; a password block that does not decipher is never hashed.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/hb_rsa_handler.h"
#include "flow/guest_phone_stage.h"
#include "maker/account_server.h"
#include "support/api_requests.h"
#include "support/view_queries.h"

using flowtest::GuestPhoneStage;
using maker::md5Hex;
using ::testing::Contains;
using ::testing::IsSupersetOf;

namespace {

// The hash that a block failing to decipher would get if it were hashed as empty text; the history
// must never hold it.
const std::string kEmptyTextHash = md5Hex("");

const char* const kGuestPanelTitle = "游客账号申请成功";
const char* const kEnter = "立 即 登 录";
const char* const kNote = "账号密码已经截图保存至设备相册请妥善保管";

// The request with no stored credentials. The sign is over "1" and the time, followed by the key;
// gameid and aid come after the sign, outside it.
std::string guestQuery(const std::string& time) {
    return "appid=1&time=" + time + "&sign=" + md5Hex("1" + time + AppSettings::Get().SigningKey) +
           "&gameid=117&aid=" + AppSettings::Get().Aid;
}

// Settles until the result panel, an alert, a bar or a reload shows the reply was handled.
bool settleGuestReply(GuestPhoneStage& stage) {
    // Counted first, so only a later reload ends the wait. The panel title is a further sign,
    // since a new guest does not reload the page.
    const std::size_t loads = stage.loadCount();
    return stage.settle([&] {
        return vorntest::isTextVisible(kGuestPanelTitle) || vorntest::topAlert() || !stage.shownBars().empty() ||
               stage.loadCount() > loads;
    });
}

// The panel the last new-guest reply added: the view holding the title.
platform::View* resultPanel() {
    // The title label's superview is the panel; null when no title shows.
    platform::View* title = vorntest::findByText(kGuestPanelTitle);
    return title ? title->superview() : nullptr;
}

// An empty keychain makes the client ask for a new guest. The reply's name and enciphered password
// are stored and shown, and only the panel's button reloads the game page.
TEST(GuestLoginFlow, NewGuestSeesNameAndPasswordAndOpensTheGameFromThePanel) {
    GuestPhoneStage stage;
    stage.tarnu().click_fast_Login();
    ASSERT_TRUE(settleGuestReply(stage));
    ASSERT_EQ(stage.guests().guests().size(), 1u) << vorntest::topAlertMessage().value_or("");
    const maker::GuestServer::Guest guest = stage.guests().guests()[0];

    const auto requests = stage.requestsTo(maker::kFastLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(vorntest::isApiPost(requests[0]));
    EXPECT_EQ(requests[0].body, "");
    // No username or pwd follow, since nothing was stored yet.
    EXPECT_EQ(requests[0].rawQuery, guestQuery(requests[0].queryValue("time").value_or("")));

    // The keychain holds the block as the server sent it, never the password itself.
    const std::optional<std::string> block = stage.keychain("fastloginpwd");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->find(guest.password), std::string::npos);
    // tarnu's handler deciphers the block back to the password the server made.
    EXPECT_EQ(stage.tarnu().handler->decryptWithPrivatecKey(*block), guest.password);
    EXPECT_EQ(stage.keychain("fastloginusername"), guest.name);
    EXPECT_EQ(stage.keychain("vnlogintype"), "1");
    EXPECT_EQ(stage.tarnu().currentuser, guest.name);
    // The history and the defaults hold the MD5 of the deciphered password.
    EXPECT_EQ(stage.tarnu().historyUsers.value(guest.name, ""), md5Hex(guest.password));
    EXPECT_EQ(stage.client().context().userDefaults().object("dicUsers")->value(guest.name, ""),
              md5Hex(guest.password));
    // Logged in already, while the panel still shows.
    EXPECT_EQ(stage.client().context().userDefaults().string("sns_user"), guest.name);
    // Still only the launch load: the reload waits for the panel's button.
    EXPECT_EQ(stage.loadCount(), 1u);

    platform::View* panel = resultPanel();
    ASSERT_NE(panel, nullptr);
    // The panel takes the place and size of the account-login panel.
    EXPECT_EQ(panel->frame(), stage.tarnu().vnLoginView->frame());
    EXPECT_EQ(vorntest::visibleTexts(panel),
              (std::vector<std::string>{kGuestPanelTitle, guest.name, guest.password, kEnter, kNote}));
    EXPECT_FALSE(stage.tarnu().otherLoginMainView->isVisible());

    // The picture was taken with the panel on screen: the album holds the name and the password.
    const std::vector<platform::Picture> pictures = stage.savedPictures();
    // One picture, the size of the root view.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].size, stage.tarnu().view()->bounds().size);
    EXPECT_THAT(pictures[0].texts, IsSupersetOf({std::string(kGuestPanelTitle), guest.name, guest.password}));

    ASSERT_TRUE(vorntest::tapButton(kEnter));
    // Drain after the tap so the panel is hidden and the reload and cookie header are in place
    // before the checks.
    stage.client().drain();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(stage.loadCount(), 2u);
    EXPECT_EQ(stage.client().page().loads().back().url, AppSettings::Get().GamePageUrl);
    EXPECT_THAT(stage.lastCookieHeader().value_or(""), ::testing::HasSubstr("sns_user=" + guest.name));
}

TEST(GuestLoginFlow, ResultPanelRowsStandAtTheirSinglePrecisionTops) {
    GuestPhoneStage stage;
    stage.tarnu().click_fast_Login();
    ASSERT_TRUE(settleGuestReply(stage));
    platform::View* panel = resultPanel();
    ASSERT_NE(panel, nullptr);
    // Rows are told from the panel's other subviews by a width over 250; all five must stand at
    // these frames within 1e-4.
    const double tops[] = {61.8934, 104.0609, 152.2285, 204.3961, 252.5637};
    std::vector<platform::View*> rows;
    for (const auto& subview : panel->subviews())
        if (subview->frame().width() > 250) rows.push_back(subview.get());
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rows[i]->frame().y(), tops[i], 1e-4);
        EXPECT_NEAR(rows[i]->frame().x(), 30.7748, 1e-4);
        EXPECT_NEAR(rows[i]->frame().height(), 38.1676, 1e-4);
    }
}

// A stored guest is sent as its name and the MD5 of the deciphered password, and logs in with no
// panel and no picture.
TEST(GuestLoginFlow, StoredGuestLogsInAtOnceWithItsNameAndHash) {
    GuestPhoneStage stage;
    const std::string password = "Kq93xPzT0a";
    stage.accounts().addAccount("guest00001234", md5Hex(password));
    // A block the client's handler can decipher, of the kind a new-guest reply stores.
    const std::string block = GuestPhoneStage::encipheredWithProfileKey(password);
    stage.setKeychain("fastloginusername", "guest00001234");
    stage.setKeychain("fastloginpwd", block);

    stage.tarnu().click_fast_Login();
    ASSERT_TRUE(settleGuestReply(stage));
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");

    const auto requests = stage.requestsTo(maker::kFastLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    // The credentials go last, after aid and outside the sign: the raw name, then the hash of the
    // password.
    const std::string time = requests[0].queryValue("time").value_or("");
    // The sign covers the app id and the time only.
    EXPECT_EQ(requests[0].rawQuery, guestQuery(time) + "&username=guest00001234&pwd=" + md5Hex(password));

    EXPECT_TRUE(stage.guests().guests().empty());
    EXPECT_EQ(resultPanel(), nullptr);
    EXPECT_TRUE(stage.savedPictures().empty());
    EXPECT_EQ(stage.keychain("fastloginpwd"), block);
    EXPECT_EQ(stage.keychain("vnlogintype"), "1");
    EXPECT_EQ(stage.tarnu().currentuser, "guest00001234");
    EXPECT_EQ(stage.tarnu().historyUsers.value("guest00001234", ""), md5Hex(password));
    EXPECT_EQ(stage.client().context().userDefaults().string("sns_user"), "guest00001234");
}

// Each case logs a stored guest in against an injected server failure or a lowered network flag.
// Whatever happens, the stored state, the keychain and the page must stay as they were.
TEST(GuestLoginFlow, RefusalsAndFailuresChangeNothing) {
    struct Case {
        const char* label;
        maker::Fault fault;
        bool networkUp;
        std::optional<std::string> alertMessage;  // nullopt: no alert
        bool bar;
        std::size_t requests;
    };
    // The stored block holds "wrong one" while the account's hash is of "right one", so the plain
    // case is a refusal. A garbled body gives an alert with empty text. Server errors and dropped
    // connections show a bar, and a lowered flag shows a bar without sending anything.
    const Case cases[] = {
        {"refused (wrong password)", maker::Fault::None, true, maker::kWrongPasswordInfo, false, 1},
        {"garbled reply", maker::Fault::GarbledBody, true, "", false, 1},
        {"server error", maker::Fault::ServerError, true, std::nullopt, true, 1},
        {"connection dropped", maker::Fault::DropConnection, true, std::nullopt, true, 1},
        {"network flag down", maker::Fault::None, false, std::nullopt, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GuestPhoneStage stage;
        stage.accounts().addAccount("guest00005678", md5Hex("right one"));
        const std::string block = GuestPhoneStage::encipheredWithProfileKey("wrong one");
        stage.setKeychain("fastloginusername", "guest00005678");
        stage.setKeychain("fastloginpwd", block);
        stage.server().setFault(maker::kFastLoginPath, c.fault);
        stage.setNetworkFlag(c.networkUp);
        const GuestPhoneStage::StoredLogin before = stage.storedLogin();

        stage.tarnu().click_fast_Login();
        // With the flag down nothing is sent, so there is no reply to wait for.
        if (c.requests > 0) {
            ASSERT_TRUE(settleGuestReply(stage));
        }
        // Drain so anything still queued is handled before the checks.
        stage.client().drain();

        EXPECT_EQ(stage.requestsTo(maker::kFastLoginPath).size(), c.requests);
        if (c.alertMessage) {
            EXPECT_EQ(vorntest::topAlertTitle(), "提示");
            EXPECT_EQ(vorntest::topAlertMessage().value_or(""), *c.alertMessage);
            EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"取消"});
        } else {
            EXPECT_EQ(vorntest::topAlert(), nullptr);
        }
        EXPECT_EQ(!stage.shownBars().empty(), c.bar);
        // The user defaults, login type, history and current user all match the snapshot taken
        // before the tap.
        EXPECT_TRUE(stage.storedLogin() == before);
        EXPECT_EQ(stage.keychain("fastloginusername"), "guest00005678");
        EXPECT_EQ(stage.keychain("fastloginpwd"), block);
        EXPECT_EQ(stage.loadCount(), 1u);
        EXPECT_EQ(resultPanel(), nullptr);
    }
}

// A new-guest reply whose name is missing, not text or empty, or whose block is not text, must end
// as a failed login whose alert shows the reply's info.
TEST(GuestLoginFlow, NewGuestReplyWithoutATextPairIsAFailedLogin) {
    const std::string newBlock = GuestPhoneStage::encipheredWithProfileKey("new one");
    struct Case {
        const char* label;
        nlohmann::json username;  // null: left out
        nlohmann::json fastloginpwd;
    };
    const Case cases[] = {
        {"no username", nullptr, newBlock},
        {"username a number", 4242, newBlock},
        {"username empty", "", newBlock},
        {"username an object", {{"name", "guest00004242"}}, newBlock},
        {"password a number", "guest00004242", 12345},
        {"password an array", "guest00004242", nlohmann::json::array({newBlock})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GuestPhoneStage stage;
        const std::string block = GuestPhoneStage::encipheredWithProfileKey("old one");
        stage.setKeychain("fastloginusername", "guest00005678");
        stage.setKeychain("fastloginpwd", block);
        const GuestPhoneStage::StoredLogin before = stage.storedLogin();
        const nlohmann::json savedBefore = stage.tarnu().historyUsers;
        maker::AccountServer& accounts = stage.accounts();
        // c refers into cases, which outlives every request; accounts belongs to this iteration's
        // stage, whose replies are all handled within the iteration.
        stage.server().handle(maker::kFastLoginPath, [&accounts, &c](const maker::RecordedRequest&) {
            // Starts from a logged-in reply for a new guest and breaks only the name or the block.
            // The info is set to "ok" so the alert text can be matched.
            maker::Reply reply = accounts.loggedIn("guest00004242", false);
            nlohmann::json body = nlohmann::json::parse(reply.body);
            body["info"] = "ok";
            body["data"]["fastloginpwd"] = c.fastloginpwd;
            if (c.username.is_null()) body["data"].erase("username");
            else body["data"]["username"] = c.username;
            reply.body = body.dump();
            return reply;
        });

        stage.tarnu().click_fast_Login();
        ASSERT_TRUE(settleGuestReply(stage));
        stage.client().drain();

        EXPECT_EQ(vorntest::topAlertTitle(), "提示");
        EXPECT_EQ(vorntest::topAlertMessage().value_or(""), "ok");
        EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"取消"});
        EXPECT_EQ(stage.keychain("fastloginusername"), "guest00005678");
        EXPECT_EQ(stage.keychain("fastloginpwd"), block);
        // No login type is written, since none was stored before the tap.
        EXPECT_EQ(stage.keychain("vnlogintype"), std::nullopt);
        EXPECT_TRUE(stage.storedLogin() == before);
        EXPECT_EQ(stage.tarnu().historyUsers, savedBefore);
        EXPECT_EQ(stage.loadCount(), 1u);
        EXPECT_EQ(resultPanel(), nullptr);
    }
}

TEST(GuestLoginFlow, StoredPasswordThatDoesNotDecipherIsNeverHashed) {
    GuestPhoneStage stage;
    stage.setKeychain("fastloginusername", "guest00009999");
    stage.setKeychain("fastloginpwd", "bm90IGEgYmxvY2sgb2YgdGhpcyBrZXk=");

    stage.tarnu().click_fast_Login();
    ASSERT_TRUE(settleGuestReply(stage));

    // The credentials went unsent, as incomplete ones do; the server made a new guest.
    const auto requests = stage.requestsTo(maker::kFastLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rawQuery, guestQuery(requests[0].queryValue("time").value_or("")));
    ASSERT_EQ(stage.guests().guests().size(), 1u);
    EXPECT_FALSE(stage.tarnu().historyUsers.contains("guest00009999"));
    // The new guest's name replaces the stored one in the keychain.
    EXPECT_EQ(stage.keychain("fastloginusername"), stage.guests().guests()[0].name);
}

// A new guest's block that does not decipher is still stored as sent. The history stays unchanged,
// the panel has no password row, and the picture holds only the name.
TEST(GuestLoginFlow, NewGuestBlockThatDoesNotDecipherIsKeptButNeitherHashedNorShown) {
    GuestPhoneStage stage;
    stage.tarnu().saveHistoryUserInfo(std::string("player1"), md5Hex("secret 1"));
    const nlohmann::json savedBefore = stage.tarnu().historyUsers;
    maker::AccountServer& accounts = stage.accounts();
    stage.server().handle(maker::kFastLoginPath, [&accounts](const maker::RecordedRequest&) {
        maker::Reply reply = accounts.loggedIn("guest00004242", false);
        nlohmann::json body = nlohmann::json::parse(reply.body);
        body["data"]["fastloginpwd"] = "Z2FyYmxlZCBibG9jaw==";
        reply.body = body.dump();
        return reply;
    });

    stage.tarnu().click_fast_Login();
    ASSERT_TRUE(settleGuestReply(stage));

    EXPECT_EQ(stage.keychain("fastloginpwd"), "Z2FyYmxlZCBibG9jaw==");
    EXPECT_EQ(stage.keychain("fastloginusername"), "guest00004242");
    EXPECT_EQ(stage.tarnu().historyUsers, savedBefore);
    // The empty-text hash would appear here if the failed decipher had been hashed.
    EXPECT_EQ(stage.tarnu().historyUsers.dump().find(kEmptyTextHash), std::string::npos);
    platform::View* panel = resultPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(vorntest::visibleTexts(panel),
              (std::vector<std::string>{kGuestPanelTitle, "guest00004242", kEnter, kNote}));
    ASSERT_EQ(stage.savedPictures().size(), 1u);
    EXPECT_THAT(stage.savedPictures()[0].texts, Contains("guest00004242"));
}

}  // namespace
