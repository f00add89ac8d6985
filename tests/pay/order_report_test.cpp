// The order report: what each answer of the order server (and of the sandbox check) does to the
// transaction and what the delegate is told, what the report carries, and where the order data
// comes from when the payment lost it.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/utils.h"
#include "maker/account_server.h"
#include "pay/pay_order_journal.h"
#include "pay/pay_stage.h"
#include "pay/unreported_notice.h"
#include "platform/launch/launch_context.h"
#include "support/api_requests.h"

using maker::Fault;
using nlohmann::json;
using paytest::PayStage;
using platform::TransactionState;

namespace {

// The delegate's info text for a report that failed before a usable answer arrived, and for order
// data naming another product.
const char* const kRequestFailed = "数据请求异常，请联系客服！";
const char* const kProductMismatch = "购买的项目ID有问题，请重新尝试！";

// Builds the error object the delegate is told: the status as text, and "info" only when given, as
// in the case with neither status nor info, which expects status "0" alone.
json errorInfo(const std::string& status, const std::optional<std::string>& info) {
    json error = {{"status", status}};
    if (info) error["info"] = *info;
    return error;
}

TEST(OrderReport, EachAnswerFinishesOrKeepsTheTransaction) {
    const struct {
        const char* name;
        std::function<void(PayStage&)> arrange;
        bool finished;
        std::vector<std::int64_t> successes;
        std::optional<json> error;
        int credits;
        std::size_t sandboxChecks;
    } cases[] = {
        // clang-format off
        {"credited", [](PayStage&) {}, true, {1}, std::nullopt, 1, 0},
        {"status and data as text",
         [](PayStage& s) { s.orders().answerOrdersWith(json{{"status", "1"}, {"data", "3"}}); }, true, {3},
         std::nullopt, 0, 0},
        {"data not a number", [](PayStage& s) { s.orders().answerOrdersWith(json{{"status", 1}, {"data", "x"}}); },
         true, {0}, std::nullopt, 0, 0},
        {"closed (14)", [](PayStage& s) { s.orders().answerOrdersWith(json{{"status", 14}, {"info", "订单已关闭"}}); },
         true, {}, errorInfo("14", "订单已关闭"), 0, 0},
        {"sandbox receipt, valid", [](PayStage& s) { s.orders().answerOrdersWith(json{{"status", 21007}}); }, true, {},
         std::nullopt, 0, 1},
        {"sandbox receipt, not valid",
         [](PayStage& s) {
             // Status 21007 sends the client on to the receipt check; a check status of 21004 then
             // leaves the transaction unfinished with error status "-2".
             s.orders().answerOrdersWith(json{{"status", 21007}});
             s.orders().setSandboxStatus(21004);
         },
         false, {}, errorInfo("-2", "购买失败，未通过验证！"), 0, 1},
        {"sandbox receipt, check not answered",
         [](PayStage& s) {
             // A check whose connection drops is told as "-1004", apart from the "-2" of a refused
             // receipt.
             s.orders().answerOrdersWith(json{{"status", 21007}});
             s.server().setFault(maker::kVerifyReceiptPath, Fault::DropConnection);
         },
         false, {}, errorInfo("-1004", "二次验证购买过程中发生错误"), 0, 1},
        {"sandbox answer garbled",
         [](PayStage& s) {
             // A garbled check answer is told like a refusal, "-2", not like a lost connection.
             s.orders().answerOrdersWith(json{{"status", 21007}});
             s.server().setFault(maker::kVerifyReceiptPath, Fault::GarbledBody);
         },
         false, {}, errorInfo("-2", "购买失败，未通过验证！"), 0, 1},
        {"other status", [](PayStage& s) { s.orders().answerOrdersWith(json{{"status", 3}, {"info", "订单处理中"}}); },
         false, {}, errorInfo("3", "订单处理中"), 0, 0},
        {"no status, no info", [](PayStage& s) { s.orders().answerOrdersWith(json::object()); }, false, {},
         errorInfo("0", std::nullopt), 0, 0},
        {"no answer", [](PayStage& s) { s.server().setFault(maker::kAppleOrderPath, Fault::DropConnection); }, false,
         {}, errorInfo("-4", kRequestFailed), 0, 0},
        // The server credited it; only the answer was lost, so the report must come again.
        {"garbled answer", [](PayStage& s) { s.server().setFault(maker::kAppleOrderPath, Fault::GarbledBody); },
         false, {}, errorInfo("-5", kRequestFailed), 1, 0},
        {"answer not an object", [](PayStage& s) { s.orders().answerOrdersWith(json::array({1})); }, false, {},
         errorInfo("-5", kRequestFailed), 0, 0},
        {"server error page", [](PayStage& s) { s.server().setFault(maker::kAppleOrderPath, Fault::ServerError); },
         false, {}, errorInfo("-5", kRequestFailed), 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh stage per case, so a handler answer or fault set by one case never reaches the
        // next.
        SCOPED_TRACE(c.name);
        PayStage stage;
        c.arrange(stage);
        const std::string unii = stage.startPurchase(PayStage::payInfo());
        stage.completePending(unii);

        // Exactly one report per purchase, even where the answer was lost: nothing is resent
        // within this run.
        EXPECT_EQ(stage.orderReports().size(), 1u);
        EXPECT_EQ(stage.payments().finishCount(unii), c.finished ? 1 : 0);
        EXPECT_EQ(stage.unfinished(), c.finished ? std::vector<std::string>{} : std::vector<std::string>{unii});
        EXPECT_EQ(stage.told().successes, c.successes);
        EXPECT_EQ(stage.told().errors, c.error ? std::vector<json>{*c.error} : std::vector<json>{});
        // A dropped connection and a server error page both leave credits at 0, while a garbled
        // answer leaves 1, because only the garbled answer keeps the handler's work.
        EXPECT_EQ(stage.orders().creditsFor(unii), c.credits);
        EXPECT_EQ(stage.sandboxChecks().size(), c.sandboxChecks);
    }
}

// The report body has a fixed field order; goodid and ext are appended only when both are present
// and ext is not blank, with ext percent-escaped, so "a b&c" becomes "a%20b%26c".
TEST(OrderReport, CarriesTheSignedOrderWithTheReceipt) {
    const struct {
        const char* name;
        json extra;        // added to the PayInfo
        std::string tail;  // what follows unii in the body
    } cases[] = {
        {"goodid and ext", {{"goodid", "60"}, {"ext", "a b&c"}}, "&ext=a%20b%26c&goodid=60"},
        {"ext of spaces only", {{"goodid", "60"}, {"ext", "  "}}, ""},
        {"ext without goodid", {{"ext", "x"}}, ""},
        {"goodid without ext", {{"goodid", "60"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayStage stage;
        json payInfo = PayStage::payInfo();
        payInfo["serverid"] = "S 1";
        payInfo["gameid"] = 117;
        payInfo.update(c.extra);
        const std::string unii = stage.startPurchase(payInfo);
        stage.completePending(unii);
        ASSERT_EQ(stage.orders().creditsFor(unii), 1);  // the stand-in checked the signature and receipt

        const std::vector<maker::RecordedRequest> reports = stage.orderReports();
        ASSERT_EQ(reports.size(), 1u);
        const maker::RecordedRequest& report = reports[0];
        EXPECT_TRUE(vorntest::isApiFormPost(report));

        const std::string time = maker::fieldValue(report.form(), "time").value_or("");
        EXPECT_EQ(time.size(), 13u);
        // The signature joins bid, paytype, amount, gameid and the unescaped server id "S 1" with
        // the time and the signing key, while the body carries the server id as "S%201".
        const std::string sign = maker::md5Hex(
            "com.vorn.tarnu"
            "apple"
            "6"
            "117"
            "S 1" +
            time + AppSettings::Get().SigningKey);
        const std::string body = report.body;
        // Nine is the length of "&receipt=", so the receipt is the text between that field and
        // "&syninfo=".
        const std::size_t receiptStart = body.find("&receipt=") + 9;
        const std::size_t receiptEnd = body.find("&syninfo=");
        ASSERT_LT(receiptStart, receiptEnd);
        const std::string receipt = body.substr(receiptStart, receiptEnd - receiptStart);
        EXPECT_EQ(body, "bid=com.vorn.tarnu&receipt=" + receipt + "&syninfo=eyJ1aWQiOjEwMDAxfQ%3D%3D" +
                            "&paytype=apple&amount=6&gameid=117&serverid=S%201&pid=com.vorn.tarnu.gems60&time=" + time +
                            "&sign=" + sign + "&client=vorntest&unii=" + unii + c.tail);
        // Only the "+" of the Base64 text is escaped; "/" and "=" stand as they are.
        EXPECT_NE(receipt.find("%2B"), std::string::npos);
        EXPECT_EQ(receipt.find('+'), std::string::npos);
        EXPECT_NE(receipt.find('/'), std::string::npos);
        std::string base64 = receipt;
        // Turns each "%2B" back into "+" so the strict decoder sees the receipt as Base64 and can
        // compare it with the queue's receipt.
        for (std::size_t at; (at = base64.find("%2B")) != std::string::npos;) base64.replace(at, 3, "+");
        EXPECT_EQ(maker::base64DecodeStrict(base64), stage.queue().appStoreReceipt());
    }
}

TEST(OrderReport, OlderSystemsSendThePurchasesOwnReceipt) {
    PayStage stage;
    // With this system version the report carries the transaction's own receipt instead of the App
    // Store receipt held by the queue.
    stage.launch().context().device().systemVersion = "6.1.3";
    const std::string unii = stage.startPurchase(PayStage::payInfo());
    stage.completePending(unii);
    ASSERT_EQ(stage.orders().creditsFor(unii), 1);
    const std::string receipt = maker::fieldValue(stage.orderReports().at(0).form(), "receipt").value_or("");
    const std::optional<std::string> sent = maker::base64DecodeStrict(receipt);
    ASSERT_TRUE(sent);
    EXPECT_NE(*sent, stage.queue().appStoreReceipt());
    EXPECT_TRUE(maker::receiptHoldsTransaction(*sent, unii));
    EXPECT_EQ(std::count(sent->begin(), sent->end(), '\n'), 1);  // one purchase's record
}

TEST(OrderReport, OrderDataComesFromTheCopyWhenThePaymentLostIt) {
    PayStage stage;
    // Every payment now loses its order data, so the report must take gameid, serverid, goodid and
    // ext from the journal copy written at purchase time.
    stage.payments().setUsernameDrop(platform::headless::HeadlessPaymentControls::UsernameDrop::Always);
    json payInfo = PayStage::payInfo();
    payInfo.update({{"goodid", "60"}, {"ext", "e"}});
    const std::string unii = stage.startPurchase(payInfo);
    // Another player logs in before the store's answer: the purchase stays the first player's.
    stage.launch().context().userDefaults().set("sns_syninfo", "someone-else");
    stage.completePending(unii);

    // The streamed text is evaluated only when the expectation fails, that is, when errors is not
    // empty, so front() is valid.
    EXPECT_TRUE(stage.told().errors.empty()) << stage.told().errors.front().dump();
    EXPECT_EQ(stage.told().successes, std::vector<std::int64_t>{1});
    EXPECT_EQ(stage.payments().finishCount(unii), 1);
    const std::vector<maker::OrderCredit> credits = stage.orders().credits();
    ASSERT_EQ(credits.size(), 1u);
    // The buyer comes from the copy, not from the sns_syninfo set after the purchase.
    EXPECT_EQ(credits[0].buyer, paytest::kBuyer);
    EXPECT_EQ(credits[0].gameId, "117");
    EXPECT_EQ(credits[0].serverId, "7");
    EXPECT_EQ(credits[0].goodId, "60");
    EXPECT_EQ(credits[0].ext, "e");
    // The copy goes with the finished transaction.
    EXPECT_FALSE(stage.launch().context().userDefaults().object(pay::PayOrderJournal::kDefaultsKey));
}

TEST(OrderReport, APaidTransactionWithoutUsableOrderDataStaysUnfinishedAndIsToldOnce) {
    const struct {
        const char* name;
        std::optional<std::string> userName;
    } cases[] = {
        {"no order data", std::nullopt},
        {"not an object", "[\"gems\"]"},
        {"no game id", R"({"price": 6, "pid": "com.vorn.tarnu.gems60"})"},
        {"game id \"(null)\"", R"x({"price": 6, "pid": "com.vorn.tarnu.gems60", "gid": "(null)", "sid": "7"})x"},
        {"\"(null)\" across game and server id",
         R"x({"price": 6, "pid": "com.vorn.tarnu.gems60", "gid": "117(nu", "sid": "ll)"})x"},
        {"server id an object holding it",
         R"x({"price": 6, "pid": "com.vorn.tarnu.gems60", "gid": "117", "sid": {"a": "(null)"}})x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayStage stage;
        // Delivered straight from the store with c.userName as the payment's order data, so no
        // journal copy made by a purchase can fill in what is missing; the "(null)" cases show
        // that game and server id are checked as one joined text.
        const std::string unii =
            stage.payments().deliverStoreTransaction({paytest::kGems, 1, c.userName}, TransactionState::Purchased);
        stage.drain();
        // A single error with status "-1" and the request-failed text.
        EXPECT_EQ(stage.told().errors, std::vector<json>{errorInfo("-1", kRequestFailed)});

        // Neither a redelivery nor a relaunch tells it again; it is never reported nor finished.
        stage.payments().redeliverNow();
        stage.drain();
        stage.relaunch();
        stage.relaunch();
        EXPECT_TRUE(stage.told().errors.empty());
        EXPECT_TRUE(stage.orderReports().empty());
        EXPECT_EQ(stage.payments().finishCount(unii), 0);
        EXPECT_EQ(stage.unfinished(), std::vector<std::string>{unii});
    }
}

// Each unreportable purchase leaves its transaction id in the UnreportedNotice list, in the order
// told, which keeps it from being told again.
TEST(OrderReport, EachUnreportablePurchaseIsToldOnceAndTheRecordGoesWithIt) {
    PayStage stage;
    const std::string first =
        stage.payments().deliverStoreTransaction({paytest::kGems, 1, std::nullopt}, TransactionState::Purchased);
    stage.drain();
    const std::string second =
        stage.payments().deliverStoreTransaction({paytest::kGems, 1, std::nullopt}, TransactionState::Purchased);
    stage.drain();
    EXPECT_EQ(stage.told().errors.size(), 2u);
    EXPECT_EQ(stage.launch().context().userDefaults().object(pay::UnreportedNotice::kDefaultsKey),
              json::array({first, second}));

    // Once the store no longer holds one (customer service closed it), its record goes too.
    stage.queue().finishTransaction(*stage.queue().transactions().front());
    stage.relaunch();
    EXPECT_TRUE(stage.told().errors.empty());
    EXPECT_EQ(stage.launch().context().userDefaults().object(pay::UnreportedNotice::kDefaultsKey),
              json::array({second}));
}

// The order data names another product and price: the delegate gets the mismatch error and a
// success of 1, and the credit carries the bought product but the order data's amount "30".
TEST(OrderReport, AMismatchedProductIsToldAndStillReported) {
    PayStage stage;
    const std::string unii = stage.payments().deliverStoreTransaction(
        {paytest::kGems, 1, R"({"price": 30, "pid": "com.vorn.tarnu.gems300", "gid": "117", "sid": "7"})"},
        TransactionState::Purchased);
    stage.drain();
    EXPECT_EQ(stage.told().errors, std::vector<json>{errorInfo("-1", kProductMismatch)});
    EXPECT_EQ(stage.told().successes, std::vector<std::int64_t>{1});
    ASSERT_EQ(stage.orders().creditsFor(unii), 1);
    EXPECT_EQ(stage.orders().credits()[0].productId, paytest::kGems);  // what was bought
    EXPECT_EQ(stage.orders().credits()[0].amount, "30");
    EXPECT_EQ(stage.payments().finishCount(unii), 1);
}

}  // namespace
