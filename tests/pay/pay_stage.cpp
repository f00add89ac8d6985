#include "pay/pay_stage.h"

#include <gtest/gtest.h>

#include "core/config.h"
#include "support/stand_in.h"

namespace paytest {

PayStage::PayStage() : HeadlessStage(vorntest::standInOptions()), orders_(maker::registerOrderEndpoints(server())) {
    payments().setCatalogue(vorntest::kGemCatalogue);
    context().userDefaults().set("sns_syninfo", kBuyer);
    build();
}

PayStage::~PayStage() {
    pay_.reset();
    window_.reset();
}

void PayStage::build() {
    window_ = std::make_shared<platform::Window>(context().mainScreen().bounds());
    window_->makeKeyAndVisible();
    pay_ = std::make_unique<VornPay>();
    pay_->initPayWithDelegate(&delegate_);
    drain();
}

void PayStage::relaunch() {
    pay_.reset();
    window_.reset();
    delegate_ = RecordingDelegate();
    launch().relaunch();
    build();
}

nlohmann::json PayStage::payInfo() {
    return {{"productid", kGems}, {"paytype", "apple"}, {"serverid", "7"}, {"gameid", "117"}};
}

std::string PayStage::startPurchase(const nlohmann::json& info) {
    payments().setNextPaymentOutcome(std::nullopt);
    pay_->applePayWithInfo(info);
    drain();
    const std::vector<std::string> pending = payments().pendingPayments();
    // This is an EXPECT rather than an ASSERT because gtest's ASSERT works only in functions
    // returning void. When nothing is pending, the returned id is empty.
    EXPECT_FALSE(pending.empty()) << "no payment was added";
    return pending.empty() ? std::string() : pending.back();
}

void PayStage::completePending(const std::string& unii, platform::PaymentOutcome outcome) {
    EXPECT_TRUE(payments().answerPendingPayment(std::move(outcome), unii)) << unii << " is not pending";
    drain();
}

}  // namespace paytest
