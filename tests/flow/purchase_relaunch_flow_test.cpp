// No paid purchase is lost: a purchase interrupted by the end of the process at any point is, after
// the relaunch, reported and finished exactly once, credited exactly once, and credited to the
// player who bought it even when another player has logged in since. A paid purchase that no report
// can credit stays with the store, holds up no later purchase, and is told of once.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/purchase_stage.h"
#include "support/view_queries.h"

using flowtest::PurchaseStage;
using platform::headless::HeadlessPaymentControls;
using UsernameDrop = HeadlessPaymentControls::UsernameDrop;

namespace {

void storeLeavesPaymentPending(PurchaseStage& stage) { stage.payments().setNextPaymentOutcome(std::nullopt); }

void storeAnswersPurchased(PurchaseStage& stage) {
    EXPECT_TRUE(stage.payments().answerPendingPayment(platform::PaymentOutcome::purchased()));
    stage.drain();
}

TEST(PurchaseRelaunchFlow, AnInterruptedPurchaseIsCreditedOnceToItsBuyer) {
    const struct {
        const char* point;
        std::function<void(PurchaseStage&)> beforePurchase;
        // What happens between the purchase and the relaunch that starts the client again.
        std::function<void(PurchaseStage&)> beforeRelaunch;
        std::function<void(PurchaseStage&)> afterRelaunch;
    } cases[] = {
        {"after addPayment", storeLeavesPaymentPending, [](PurchaseStage&) {}, storeAnswersPurchased},
        {"after Purchased, before the report", storeLeavesPaymentPending,
         [](PurchaseStage& s) {
             // The process ended; the store's word arrives while the client is not running.
             s.relaunch(/*startClient=*/false);
             storeAnswersPurchased(s);
         },
         [](PurchaseStage&) {}},
        {"after the server credited, before finishTransaction",
         [](PurchaseStage& s) { s.server().setFault(maker::kAppleOrderPath, maker::Fault::GarbledBody); },
         [](PurchaseStage& s) { s.server().setFault(maker::kAppleOrderPath, maker::Fault::None); },
         [](PurchaseStage&) {}},
        {"report not answered",
         [](PurchaseStage& s) { s.server().setFault(maker::kAppleOrderPath, maker::Fault::DropConnection); },
         [](PurchaseStage& s) { s.server().setFault(maker::kAppleOrderPath, maker::Fault::None); },
         [](PurchaseStage&) {}},
        {"user name dropped, after addPayment",
         [](PurchaseStage& s) {
             s.payments().setUsernameDrop(UsernameDrop::Always);
             storeLeavesPaymentPending(s);
         },
         [](PurchaseStage&) {}, storeAnswersPurchased},
        {"user name dropped after the relaunch, after the server credited",
         [](PurchaseStage& s) {
             s.payments().setUsernameDrop(UsernameDrop::AfterRelaunch);
             s.server().setFault(maker::kAppleOrderPath, maker::Fault::GarbledBody);
         },
         [](PurchaseStage& s) { s.server().setFault(maker::kAppleOrderPath, maker::Fault::None); },
         [](PurchaseStage&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        PurchaseStage stage;
        c.beforePurchase(stage);
        stage.postPay(PurchaseStage::pagePayInfo());
        const std::vector<std::string> interrupted = stage.unfinished();
        ASSERT_EQ(interrupted.size(), 1u);
        const std::string unii = interrupted[0];

        c.beforeRelaunch(stage);
        stage.logIn(flowtest::kPlayerB);
        stage.server().clearRequests();
        stage.relaunch();
        c.afterRelaunch(stage);

        EXPECT_EQ(stage.orderReports().size(), 1u);
        EXPECT_EQ(stage.payments().finishCount(unii), 1);
        EXPECT_TRUE(stage.unfinished().empty());
        EXPECT_EQ(stage.orderCopies(), 0u);
        ASSERT_EQ(stage.orders().creditsFor(unii), 1);
        const std::vector<maker::OrderCredit> credits = stage.orders().credits();
        ASSERT_EQ(credits.size(), 1u);
        EXPECT_EQ(credits[0].buyer, flowtest::kPlayerA);
        EXPECT_EQ(credits[0].serverId, "7");
        EXPECT_EQ(credits[0].goodId, "60");

        // Nothing comes back at the next launch.
        stage.relaunch();
        EXPECT_EQ(stage.orderReports().size(), 1u);
        EXPECT_EQ(stage.payments().finishCount(unii), 1);
    }
}

TEST(PurchaseRelaunchFlow, APurchaseNoReportCanCreditBlocksNothingAndIsToldOnce) {
    const struct {
        const char* kind;
        std::optional<std::string> orderData;
    } cases[] = {
        {"bought outside the client", std::nullopt},
        {"order data with \"(null)\" ids",
         R"x({"price": 6, "pid": "com.vorn.tarnu.gems60", "gid": "(null)", "sid": "(null)"})x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PurchaseStage stage;
        // The store holds it when the client starts.
        stage.relaunch(/*startClient=*/false);
        const std::string orphan = stage.payments().deliverStoreTransaction({flowtest::kGems, 1, c.orderData},
                                                                            platform::TransactionState::Purchased);
        stage.startClient();

        // Told once, with the customer-service text.
        EXPECT_EQ(vorntest::topAlertTitle(), "交易失败");
        EXPECT_EQ(vorntest::topAlertMessage(), "数据请求异常，请联系客服！");
        ASSERT_TRUE(vorntest::tapButton("我知道了"));
        stage.drain();

        stage.postPay(PurchaseStage::pagePayInfo());
        EXPECT_FALSE(vorntest::isTextVisible("上一个订单正在处理"));
        EXPECT_EQ(vorntest::topAlert(), nullptr);
        ASSERT_EQ(stage.orders().credits().size(), 1u);
        const std::string bought = stage.orders().credits()[0].unii;
        EXPECT_EQ(stage.payments().finishCount(bought), 1);

        for (int launch = 0; launch < 2; ++launch) {
            stage.relaunch();
            EXPECT_EQ(vorntest::topAlert(), nullptr);
        }
        EXPECT_EQ(stage.orderReports().size(), 1u);
        EXPECT_EQ(stage.orders().creditsFor(bought), 1);
        EXPECT_EQ(stage.payments().finishCount(orphan), 0);
        EXPECT_EQ(stage.unfinished(), std::vector<std::string>{orphan});
    }
}

}  // namespace
