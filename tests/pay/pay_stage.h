#pragma once
// The purchase object on its own: a launch with a key window, a stored login, the stand-in's order
// server and the store's catalogue, and a VornPay whose delegate records what it is told. A
// relaunch drops the purchase object with its launch and builds both again over the same storage.
//
//     PayStage stage;
//     const std::string unii = stage.startPurchase(stage.payInfo());
//     stage.completePending(unii);
//     EXPECT_EQ(stage.orders().creditsFor(unii), 1);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "maker/order_endpoints.h"
#include "pay/vorn_pay.h"
#include "platform/headless/headless_payment_controls.h"
#include "platform/views/window.h"
#include "support/headless_launch.h"
#include "support/headless_stage.h"
#include "support/purchases.h"

namespace paytest {

// The login's syninfo of the player who buys.
inline constexpr const char* kBuyer = "eyJ1aWQiOjEwMDAxfQ==";
// The store's product of the catalogue and its price.
using vorntest::kGems;
using vorntest::kGemsPrice;

class RecordingDelegate : public VornPayDelegate {
public:
    void vornPaySuccess(std::int64_t data) override { successes.push_back(data); }
    void vornPayError(const nlohmann::json& payErrorInfo) override { errors.push_back(payErrorInfo); }

    std::vector<std::int64_t> successes;
    std::vector<nlohmann::json> errors;
};

class PayStage : public vorntest::HeadlessStage<vorntest::HeadlessLaunch> {
public:
    PayStage();
    ~PayStage() override;

    maker::OrderServer& orders() { return *orders_; }
    platform::headless::HeadlessPaymentControls& payments() { return controls().payments(); }
    platform::PaymentQueue& queue() { return context().paymentQueue(); }
    VornPay& pay() { return *pay_; }
    RecordingDelegate& told() { return delegate_; }
    platform::Window& window() { return *window_; }

    // Drops the purchase object and its launch and starts both again; what the delegate was told
    // is forgotten.
    void relaunch();

    // A PayInfo as the page sends it once the App Store product is looked up.
    static nlohmann::json payInfo();
    // Starts the purchase and lets the store leave its payment pending; the transaction's id.
    std::string startPurchase(const nlohmann::json& payInfo);
    // The store ends the pending payment; then what follows runs.
    void completePending(const std::string& unii,
                         platform::PaymentOutcome outcome = platform::PaymentOutcome::purchased());

    std::vector<maker::RecordedRequest> orderReports() const { return server().requestsTo(maker::kAppleOrderPath); }
    std::vector<maker::RecordedRequest> sandboxChecks() const { return server().requestsTo(maker::kVerifyReceiptPath); }
    // The ids of the transactions in the queue, oldest first.
    std::vector<std::string> unfinished() { return vorntest::transactionIds(queue()); }

private:
    void build();

    std::shared_ptr<maker::OrderServer> orders_;
    std::shared_ptr<platform::Window> window_;
    RecordingDelegate delegate_;
    std::unique_ptr<VornPay> pay_;
};

}  // namespace paytest
