// No paid purchase is lost: a purchase interrupted by the end of the process at any point is, after
// the relaunch, reported and finished exactly once, credited exactly once, and credited to the
// player who bought it even when another player has logged in since.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/purchase_stage.h"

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

}  // namespace
