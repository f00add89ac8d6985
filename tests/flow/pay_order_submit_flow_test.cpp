// A purchase asked for by the page: the checks of the PayInfo, the signed product lookup and its
// alerts, the hand-over to the purchase, and the alert of a failed purchase.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/config.h"
#include "flow/purchase_stage.h"
#include "maker/account_server.h"
#include "support/api_requests.h"
#include "support/view_queries.h"

using flowtest::PurchaseStage;
using nlohmann::json;

namespace {

// The two alert messages that several cases below expect.
const char* const kBadIds = "购买商品ID或区服ID信息错误";
const char* const kRequestFailed = "数据请求异常，请联系客服！";

// A snapshot of the topmost alert, so that a whole expected alert can be compared with one
// EXPECT_EQ; the defaulted == compares title, message and buttons.
struct Alert {
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::vector<std::string> buttons;
    bool operator==(const Alert&) const = default;
};

// Used by gtest to print an Alert when a comparison fails; an absent title or message prints as
// "(none)" and only the first button is shown.
std::ostream& operator<<(std::ostream& out, const Alert& alert) {
    return out << alert.title.value_or("(none)") << " / " << alert.message.value_or("(none)") << " / "
               << (alert.buttons.empty() ? "" : alert.buttons[0]);
}

// An alert without a title or message yields nullopt in that field, which is how cases expect "no
// message".
Alert shownAlert() { return {vorntest::topAlertTitle(), vorntest::topAlertMessage(), vorntest::topAlertButtons()}; }

TEST(PayOrderSubmitFlow, ThePagesPurchaseIsLookedUpBoughtAndCredited) {
    PurchaseStage stage;
    stage.postPay(PurchaseStage::pagePayInfo());

    const std::vector<maker::RecordedRequest> lookups = stage.lookups();
    ASSERT_EQ(lookups.size(), 1u);
    const maker::RecordedRequest& lookup = lookups[0];
    EXPECT_TRUE(vorntest::isApiFormPost(lookup));
    // The lookup's time field must be 13 characters; the sign is md5Hex of pid, time and signing
    // key concatenated in that order, e.g. pid "1" and time T give md5Hex("1" + T + key).
    const std::string time = maker::fieldValue(lookup.form(), "time").value_or("");
    EXPECT_EQ(time.size(), 13u);
    EXPECT_EQ(lookup.body, "pid=1&time=" + time + "&sign=" + maker::md5Hex("1" + time + AppSettings::Get().SigningKey));

    // Exactly one product request is made, for the gems product alone.
    EXPECT_EQ(stage.payments().productRequests(), (std::vector<std::vector<std::string>>{{flowtest::kGems}}));
    const std::vector<maker::OrderCredit> credits = stage.orders().credits();
    ASSERT_EQ(credits.size(), 1u);
    // The single credit carries the page's values: buyer, product, amount "6", game "117", server
    // "7", good "60" and ext "sample".
    EXPECT_EQ(credits[0].buyer, flowtest::kPlayerA);
    EXPECT_EQ(credits[0].productId, flowtest::kGems);
    EXPECT_EQ(credits[0].amount, "6");
    EXPECT_EQ(credits[0].gameId, "117");
    EXPECT_EQ(credits[0].serverId, "7");
    EXPECT_EQ(credits[0].goodId, "60");
    EXPECT_EQ(credits[0].ext, "sample");
    // The purchase is finished exactly once; no transaction is left unfinished and no order copy
    // remains.
    EXPECT_EQ(stage.payments().finishCount(credits[0].unii), 1);
    EXPECT_TRUE(stage.unfinished().empty());
    EXPECT_EQ(stage.orderCopies(), 0u);
    EXPECT_EQ(vorntest::topAlert(), nullptr);  // a success shows nothing
}

TEST(PayOrderSubmitFlow, APayInfoThatFailsTheChecksIsNotLookedUp) {
    // The alert that every case below expects except the network one.
    const Alert idAlert{"提示", kBadIds, {"我知道了"}};
    // without, with and withIds each start from the page's PayInfo and change only the named keys,
    // so each case differs from a valid PayInfo in one way.
    const auto without = [](const char* key) {
        json payInfo = PurchaseStage::pagePayInfo();
        payInfo.erase(key);
        return payInfo;
    };
    const auto with = [](const char* key, json value) {
        json payInfo = PurchaseStage::pagePayInfo();
        payInfo[key] = std::move(value);
        return payInfo;
    };
    const auto withIds = [](const char* gameid, const char* serverid) {
        json payInfo = PurchaseStage::pagePayInfo();
        payInfo["gameid"] = gameid;
        payInfo["serverid"] = serverid;
        return payInfo;
    };
    const struct {
        const char* name;
        json payInfo;
        bool networkUp;
        Alert alert;
    } cases[] = {
        {"network down comes first", with("paytype", "Apple"), false, {"提示", "网络无连接", {"取消"}}},
        {"paytype of another case", with("paytype", "Apple"), true, idAlert},
        {"no paytype", without("paytype"), true, idAlert},
        {"no serverid", without("serverid"), true, idAlert},
        {"serverid null", with("serverid", nullptr), true, idAlert},
        {"no productid", without("productid"), true, idAlert},
        {"productid of spaces", with("productid", " \n "), true, idAlert},
        {"productid \"(null)\"", with("productid", "(null)"), true, idAlert},
        // Without it the order could never be credited.
        {"no gameid", without("gameid"), true, idAlert},
        {"not a dictionary", json::array({PurchaseStage::pagePayInfo()}), true, idAlert},
        // The order's signature would hold "(null)": the server could never credit it.
        {"gameid \"(null)\"", with("gameid", "(null)"), true, idAlert},
        {"serverid \"(null)\"", with("serverid", "(null)"), true, idAlert},
        {"serverid holding \"(null)\"", with("serverid", "7 (null)"), true, idAlert},
        {"gameid an object holding it", with("gameid", json{{"id", "(null)"}}), true, idAlert},
        {"\"(null)\" across gameid and serverid", withIds("117(nu", "ll)"), true, idAlert},
    };
    // Each case gets a fresh stage, sets the network flag before the call, and calls
    // PayOrderSubmit directly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseStage stage;
        Config::Instance().setIsNetworkRunning(c.networkUp);
        stage.tarnu().PayOrderSubmit(c.payInfo);
        EXPECT_EQ(shownAlert(), c.alert);
        // Every case must stop before the lookup, the product request and the payment.
        EXPECT_TRUE(stage.lookups().empty());
        EXPECT_TRUE(stage.payments().productRequests().empty());
        EXPECT_TRUE(stage.payments().presentedPayments().empty());
    }
}

TEST(PayOrderSubmitFlow, LookupAnswersOtherThanAProductShowAlerts) {
    // Product id "99" is one that the default lookup answers with 商品不存在.
    json unknownProduct = PurchaseStage::pagePayInfo();
    unknownProduct["productid"] = "99";
    const struct {
        const char* name;
        json payInfo;
        std::function<void(PurchaseStage&)> arrange;
        Alert alert;
    } cases[] = {
        {"unknown product", unknownProduct, [](PurchaseStage&) {}, {"提示", "商品不存在", {"我知道了"}}},
        {"refused without info",
         PurchaseStage::pagePayInfo(),
         [](PurchaseStage& s) {
             // Status 0 with no message gives an alert that has a title but no message.
             s.server().handle(maker::kProductLookupPath, [](const auto&) {
                 return maker::Reply::json({{"status", 0}});
             });
         },
         {"提示", std::nullopt, {"我知道了"}}},
        {"no answer",
         PurchaseStage::pagePayInfo(),
         [](PurchaseStage& s) { s.server().setFault(maker::kProductLookupPath, maker::Fault::DropConnection); },
         {"提示", kRequestFailed, {"我知道了"}}},
        {"garbled answer",
         PurchaseStage::pagePayInfo(),
         [](PurchaseStage& s) { s.server().setFault(maker::kProductLookupPath, maker::Fault::GarbledBody); },
         {"提示", kRequestFailed, {"我知道了"}}},
        {"answer not an object",
         PurchaseStage::pagePayInfo(),
         [](PurchaseStage& s) {
             s.server().handle(maker::kProductLookupPath, [](const auto&) { return maker::Reply::json({1, 2}); });
         },
         {"提示", kRequestFailed, {"我知道了"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseStage stage;
        c.arrange(stage);
        stage.postPay(c.payInfo);
        // Each case still makes exactly one lookup; only the answer differs.
        EXPECT_EQ(stage.lookups().size(), 1u);
        EXPECT_EQ(shownAlert(), c.alert);
        EXPECT_TRUE(stage.payments().productRequests().empty());
    }
}

TEST(PayOrderSubmitFlow, TheHandOverCarriesTheAppStoreProductAndEverythingElse) {
    PurchaseStage stage;
    // A status as text is a success; the numeric product id and the empty server id pass.
    stage.server().handle(maker::kProductLookupPath, [](const maker::RecordedRequest&) {
        // The status is the text "1", not a number, and data holds the store product id.
        return maker::Reply::json({{"status", "1"}, {"data", "com.vorn.tarnu.gems300"}});
    });
    json payInfo = PurchaseStage::pagePayInfo();
    // A numeric productid 6 is sent as pid=6, and an empty serverid passes the checks.
    payInfo["productid"] = 6;
    payInfo["serverid"] = "";
    stage.postPay(payInfo);

    ASSERT_EQ(stage.lookups().size(), 1u);
    EXPECT_TRUE(stage.lookups()[0].body.starts_with("pid=6&time="));
    // The hand-over keeps every PayInfo key and swaps only productid for the looked-up store id.
    json expected = payInfo;
    expected["productid"] = "com.vorn.tarnu.gems300";
    EXPECT_EQ(stage.tarnu().vornPay->applePayInfo(), expected);
    EXPECT_EQ(stage.payments().productRequests(), (std::vector<std::vector<std::string>>{{"com.vorn.tarnu.gems300"}}));

    // A lookup without a product starts nothing and shows nothing.
    stage.server().handle(maker::kProductLookupPath, [](const maker::RecordedRequest&) {
        // Status 1 without data: the second postPay makes a second lookup, but no new product
        // request and no alert.
        return maker::Reply::json({{"status", 1}});
    });
    stage.postPay(PurchaseStage::pagePayInfo());
    EXPECT_EQ(stage.lookups().size(), 2u);
    EXPECT_EQ(stage.payments().productRequests().size(), 1u);
    EXPECT_EQ(vorntest::topAlert(), nullptr);
}

TEST(PayOrderSubmitFlow, AFailedPurchaseShowsItsMessage) {
    const struct {
        const char* name;
        std::function<void(PurchaseStage&)> arrange;
        std::optional<std::string> message;
    } cases[] = {
        {"payments not allowed", [](PurchaseStage& s) { s.payments().setCanMakePayments(false); },
         "用户禁止应用内付费购买！"},
        {"order refused without info",
         [](PurchaseStage& s) {
             // The order server answers status 5 with no message, so the failure alert has no
             // message.
             s.orders().answerOrdersWith(json{{"status", 5}});
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseStage stage;
        c.arrange(stage);
        stage.postPay(PurchaseStage::pagePayInfo());
        // Both failures share the title 交易失败 and the button 我知道了.
        EXPECT_EQ(shownAlert(), (Alert{"交易失败", c.message, {"我知道了"}}));
        // Answering the alert removes it and leaves no other alert behind.
        EXPECT_TRUE(vorntest::answerAlert("我知道了"));
        EXPECT_EQ(vorntest::topAlert(), nullptr);
    }
}

}  // namespace
