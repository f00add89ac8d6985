// The start of a purchase: the checks before the product request, the request's answers, the
// payment and the order data it carries, the HUD, the queue check for an unreported purchase, and
// what each transaction state makes of an update.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pay/pay_order_journal.h"
#include "pay/pay_stage.h"
#include "platform/views/hud.h"
#include "support/view_queries.h"

using nlohmann::json;
using paytest::PayStage;
using platform::PaymentOutcome;
using platform::StoreError;
using platform::TransactionState;

namespace {

// The object a failed start hands the delegate: status and info, both as strings.
json startErrorReply(const std::string& status, const std::string& info) {
    return {{"status", status}, {"info", info}};
}

// Every HUD under root, shown or hidden, so an empty result means none was ever added.
std::vector<platform::Hud*> huds(platform::View& root) {
    std::vector<platform::Hud*> found;
    for (platform::View* view : vorntest::allViews(&root))
        if (auto* hud = dynamic_cast<platform::Hud*>(view)) found.push_back(hud);
    return found;
}

// Counts only HUDs that are showing; hidden ones left in the view tree do not count.
std::size_t showingHuds(platform::View& root) {
    std::size_t showing = 0;
    for (platform::Hud* hud : huds(root)) showing += hud->isShowing() ? 1 : 0;
    return showing;
}

// The order data of each payment the store was shown.
std::vector<json> orderDataOfPayments(PayStage& stage) {
    std::vector<json> orders;
    for (const platform::Payment& payment : stage.payments().presentedPayments())
        orders.push_back(json::parse(payment.applicationUsername.value_or("null")));
    return orders;
}

// The extra fields goodid and ext are copied into the order data under their own names and other
// is left out. Meanwhile productid, gameid and serverid become pid, gid and sid. The price is the
// number 6 there, but price() gives the text "6".
TEST(PurchaseStart, ThePaymentCarriesTheOrderData) {
    PayStage stage;
    json payInfo = PayStage::payInfo();
    payInfo.update({{"goodid", 60}, {"ext", "x"}, {"other", "kept out"}});
    stage.startPurchase(payInfo);

    ASSERT_EQ(stage.payments().productRequests(), (std::vector<std::vector<std::string>>{{paytest::kGems}}));
    ASSERT_EQ(stage.payments().presentedPayments().size(), 1u);
    EXPECT_EQ(stage.payments().presentedPayments()[0].productIdentifier, paytest::kGems);
    const json expected = {{"price", 6}, {"pid", paytest::kGems}, {"gid", "117"},
                           {"sid", "7"}, {"goodid", 60},          {"ext", "x"}};
    EXPECT_EQ(orderDataOfPayments(stage)[0], expected);
    EXPECT_EQ(stage.pay().price(), "6");
    EXPECT_TRUE(stage.told().errors.empty());
}

// A fresh stage is made for each missing id. The start stops before any product request, tells
// nobody, and adds no HUD at all, hidden or not.
TEST(PurchaseStart, WithoutBothIdsNothingStarts) {
    for (const char* missing : {"productid", "serverid"}) {
        SCOPED_TRACE(missing);
        PayStage stage;
        json payInfo = PayStage::payInfo();
        payInfo.erase(missing);
        stage.pay().applePayWithInfo(payInfo);
        stage.drain();
        EXPECT_TRUE(stage.payments().productRequests().empty());
        EXPECT_TRUE(stage.told().errors.empty());
        EXPECT_TRUE(huds(stage.window()).empty());
    }
}

// The productRequests column shows where each start stopped: payments not allowed fails before any
// request, the other two after one. Each case is told exactly one error and leaves no HUD showing.
TEST(PurchaseStart, FailuresBeforeThePaymentAreToldAndHideTheHud) {
    const struct {
        const char* name;
        std::function<void(PayStage&)> arrange;
        json error;
        std::size_t productRequests;
    } cases[] = {
        {"payments not allowed", [](PayStage& s) { s.payments().setCanMakePayments(false); },
         startErrorReply("-3", "用户禁止应用内付费购买！"), 0},
        {"no product known", [](PayStage& s) { s.payments().setCatalogue({}); }, startErrorReply("-9", "没有商品！"),
         1},
        {"product request failed",
         [](PayStage& s) {
             // The store error's code becomes the status, -1009 here, while the info is the fixed
             // text and not the error's message.
             s.payments().failProductRequests(StoreError{-1009, "offline"});
         },
         startErrorReply("-1009", "请求商品失败"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayStage stage;
        c.arrange(stage);
        stage.pay().applePayWithInfo(PayStage::payInfo());
        stage.drain();
        EXPECT_EQ(stage.told().errors, std::vector<json>{c.error});
        EXPECT_EQ(stage.payments().productRequests().size(), c.productRequests);
        EXPECT_TRUE(stage.payments().presentedPayments().empty());
        EXPECT_EQ(showingHuds(stage.window()), 0u);
    }
}

TEST(PurchaseStart, TheProductIsChosenByItsExactIdentifier) {
    PayStage stage;
    // Products, but none with the asked identifier: nothing is bought and nobody told.
    stage.payments().answerProductRequestsWith({{{.productIdentifier = "com.vorn.tarnu.GEMS60", .price = "6"}}, {}});
    stage.pay().applePayWithInfo(PayStage::payInfo());
    stage.drain();
    EXPECT_TRUE(stage.payments().presentedPayments().empty());
    EXPECT_TRUE(stage.told().errors.empty());
    EXPECT_EQ(showingHuds(stage.window()), 0u);

    // The same identifier twice: the last one is bought.
    stage.payments().answerProductRequestsWith(
        {{{.productIdentifier = paytest::kGems, .price = "6"}, {.productIdentifier = paytest::kGems, .price = "8"}},
         {}});
    // Of two products with the same identifier, the later one, priced 8, is bought; both the order
    // data and price() say 8.
    stage.startPurchase(PayStage::payInfo());
    ASSERT_EQ(orderDataOfPayments(stage).size(), 1u);
    EXPECT_EQ(orderDataOfPayments(stage)[0]["price"], 8);
    EXPECT_EQ(stage.pay().price(), "8");
}

// Two starts wait on unanswered product requests, and the second hides the first one's HUD.
// Answering both at once buys once per start, in start order, each with its own serverid (7 then
// 8), and both orders are credited.
TEST(PurchaseStart, EachProductRequestBuysWithTheOrderDataThatStartedIt) {
    PayStage stage;
    stage.payments().leaveProductRequestsUnanswered();
    json first = PayStage::payInfo();
    json second = PayStage::payInfo();
    second["serverid"] = "8";
    stage.pay().applePayWithInfo(first);
    stage.drain();
    platform::Hud* firstHud = stage.pay().progressHud().get();
    ASSERT_TRUE(firstHud && firstHud->isShowing());
    stage.pay().applePayWithInfo(second);
    stage.drain();
    // The earlier HUD does not stay on screen behind the newer one.
    EXPECT_FALSE(firstHud->isShowing());
    EXPECT_EQ(showingHuds(stage.window()), 1u);

    // The catalogue is set only now, so the held requests are answered from it; 2 is the number of
    // requests that were held.
    stage.payments().setCatalogue({{.productIdentifier = paytest::kGems, .price = "6"}});
    EXPECT_EQ(stage.payments().answerHeldProductRequests(), 2u);
    stage.drain();
    std::vector<std::string> serverIds;
    for (const json& order : orderDataOfPayments(stage)) serverIds.push_back(order.value("sid", ""));
    EXPECT_EQ(serverIds, (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(stage.orders().credits().size(), 2u);
    EXPECT_EQ(showingHuds(stage.window()), 0u);
}

// A dropped connection leaves the purchase in the queue unreported. The fault is lifted before the
// next start so that the retry can reach the order server.
TEST(PurchaseStart, AnUnreportedPurchaseFirstInTheQueueIsReportedInstead) {
    PayStage stage;
    stage.server().setFault(maker::kAppleOrderPath, maker::Fault::DropConnection);
    const std::string unii = stage.startPurchase(PayStage::payInfo());
    stage.completePending(unii);
    ASSERT_EQ(stage.unfinished(), std::vector<std::string>{unii});
    stage.server().setFault(maker::kAppleOrderPath, maker::Fault::None);

    // Even a start without a product id reports it, and starts nothing.
    json payInfo = PayStage::payInfo();
    payInfo.erase("productid");
    stage.pay().applePayWithInfo(payInfo);
    // The toast is already up inside the call, before drain() runs.
    EXPECT_TRUE(vorntest::isTextVisible("上一个订单正在处理"));
    stage.drain();
    EXPECT_EQ(stage.payments().productRequests().size(), 1u);  // the first purchase's only
    // There are two order reports, the dropped one and the retry; the retry credits once and
    // finishes the transaction once.
    EXPECT_EQ(stage.orderReports().size(), 2u);
    EXPECT_EQ(stage.orders().creditsFor(unii), 1);
    EXPECT_EQ(stage.payments().finishCount(unii), 1);
    // The toast fades away by itself.
    stage.launch().runLoop().advance(3);
    EXPECT_FALSE(vorntest::isTextVisible("上一个订单正在处理"));
}

// A Purchased transaction delivered with no order data (the nullopt third field) is never reported
// or finished. Yet a new start behind it goes ahead with no toast, and an unreported purchase
// queued after it is still reported on the next start.
TEST(PurchaseStart, APurchaseNoReportCanCreditHoldsUpNoOther) {
    PayStage stage;
    const std::string orphan =
        stage.payments().deliverStoreTransaction({paytest::kGems, 1, std::nullopt}, TransactionState::Purchased);
    stage.drain();

    // Alone in the queue: the new purchase starts and is credited.
    const std::string bought = stage.startPurchase(PayStage::payInfo());
    EXPECT_FALSE(vorntest::isTextVisible("上一个订单正在处理"));
    stage.completePending(bought);
    EXPECT_EQ(stage.orders().creditsFor(bought), 1);

    // Before an unreported purchase: that one is still reported first.
    stage.server().setFault(maker::kAppleOrderPath, maker::Fault::DropConnection);
    const std::string unreported = stage.startPurchase(PayStage::payInfo());
    stage.completePending(unreported);
    stage.server().setFault(maker::kAppleOrderPath, maker::Fault::None);
    ASSERT_EQ(stage.unfinished(), (std::vector<std::string>{orphan, unreported}));
    stage.pay().applePayWithInfo(PayStage::payInfo());
    EXPECT_TRUE(vorntest::isTextVisible("上一个订单正在处理"));
    stage.drain();
    // The two product requests belong to the bought and the unreported purchases; the third start
    // asked for none.
    EXPECT_EQ(stage.payments().productRequests().size(), 2u);
    EXPECT_EQ(stage.orders().creditsFor(unreported), 1);

    EXPECT_EQ(stage.unfinished(), std::vector<std::string>{orphan});
    EXPECT_EQ(stage.payments().finishCount(orphan), 0);
    EXPECT_EQ(stage.orders().credits().size(), 2u);
}

// The queue starts with a payment still Purchasing and only then holds an unreported Purchased
// one. Because only the first is examined, the new start goes ahead with a second product request
// and no toast.
TEST(PurchaseStart, OnlyTheFirstTransactionOfTheQueueIsLookedAt) {
    PayStage stage;
    const std::string pending = stage.startPurchase(PayStage::payInfo());  // stays Purchasing
    stage.server().setFault(maker::kAppleOrderPath, maker::Fault::DropConnection);
    // It is delivered from the presented payment so that it carries the order data, while the
    // order server drops its report.
    const std::string purchased =
        stage.payments().deliverStoreTransaction(stage.payments().presentedPayments()[0], TransactionState::Purchased);
    stage.drain();
    ASSERT_EQ(stage.unfinished(), (std::vector<std::string>{pending, purchased}));

    stage.pay().applePayWithInfo(PayStage::payInfo());
    stage.drain();
    EXPECT_EQ(stage.payments().productRequests().size(), 2u);
    EXPECT_FALSE(vorntest::isTextVisible("上一个订单正在处理"));
}

// Cancelled and Restored transactions are finished while Deferred stays in the queue; none is
// reported or told to the delegate.
TEST(PurchaseStart, EndedTransactionsOtherThanPurchasedAreFinishedUntold) {
    PayStage stage;
    const std::string cancelled = stage.startPurchase(PayStage::payInfo());
    stage.completePending(cancelled, PaymentOutcome::failed({platform::store_error::kPaymentCancelled, "cancelled"}));
    const std::string deferred = stage.startPurchase(PayStage::payInfo());
    stage.completePending(deferred, PaymentOutcome::deferred());
    const std::string restored =
        stage.payments().deliverStoreTransaction(stage.payments().presentedPayments()[0], TransactionState::Restored);
    stage.drain();

    EXPECT_EQ(stage.payments().finishCount(cancelled), 1);
    EXPECT_EQ(stage.payments().finishCount(restored), 1);
    EXPECT_EQ(stage.payments().finishCount(deferred), 0);
    EXPECT_EQ(stage.unfinished(), std::vector<std::string>{deferred});
    EXPECT_TRUE(stage.orderReports().empty());
    EXPECT_TRUE(stage.told().errors.empty());
    EXPECT_TRUE(stage.told().successes.empty());
    // The cancelled payment's order copy went with it.
    EXPECT_EQ(stage.launch().context().userDefaults().object(pay::PayOrderJournal::kDefaultsKey)->size(), 1u);
}

// payErrorinfo with no message tells only the status, with the code as text. A delegate that
// overrides only vornPaySuccess still gets the HUD hidden.
TEST(PurchaseStart, FailuresWithoutMessageOrListenerStillHideTheHud) {
    class SuccessOnly : public VornPayDelegate {
    public:
        void vornPaySuccess(std::int64_t) override {}
    };
    PayStage stage;
    stage.payments().leaveProductRequestsUnanswered();
    stage.pay().applePayWithInfo(PayStage::payInfo());
    stage.drain();
    ASSERT_EQ(showingHuds(stage.window()), 1u);
    stage.pay().payErrorinfo(std::nullopt, -7);
    EXPECT_EQ(stage.told().errors, (std::vector<json>{json{{"status", "-7"}}}));
    EXPECT_EQ(showingHuds(stage.window()), 0u);

    SuccessOnly quiet;
    // From here on the recorder is not the delegate, so its one error stays the only one.
    stage.pay().setVornPayDelegate(&quiet);
    stage.pay().applePayWithInfo(PayStage::payInfo());
    stage.drain();
    ASSERT_EQ(showingHuds(stage.window()), 1u);
    stage.pay().payErrorinfo("x", -2);
    EXPECT_EQ(showingHuds(stage.window()), 0u);
    EXPECT_EQ(stage.told().errors.size(), 1u);
}

}  // namespace
