#pragma once
// The whole client with a logged-in player, the stand-in's order server and the store's catalogue:
// the stage for purchases asked for by the page. It posts "iosPay" from the page, answers the
// store, relaunches the client (the purchase's copies and the queue survive, the objects do not)
// and reads what the order server received and credited.
//
//     PurchaseStage stage;
//     stage.postPay(PurchaseStage::pagePayInfo());
//     EXPECT_EQ(stage.orders().credits().at(0).buyer, flowtest::kPlayerA);
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "maker/order_endpoints.h"
#include "platform/headless/headless_payment_controls.h"
#include "support/client_stage.h"
#include "support/purchases.h"

namespace flowtest {

// The sns_syninfo of two players' logins.
inline constexpr const char* kPlayerA = "eyJ1aWQiOjEwMDAxLCJ1c2VybmFtZSI6InBsYXllcjEifQ==";
inline constexpr const char* kPlayerB = "eyJ1aWQiOjEwMDAyLCJ1c2VybmFtZSI6InBsYXllcjIifQ==";
// The App Store product behind the page's product "1" (the stand-in's demo catalogue).
using vorntest::kGems;

class PurchaseStage : public vorntest::ClientStage {
public:
    // Player A logged in, the page loaded.
    PurchaseStage();

    maker::OrderServer& orders() { return *orders_; }
    platform::headless::HeadlessPaymentControls& payments() { return controls().payments(); }

    // The stored login becomes the player's (as a login would leave it).
    void logIn(const std::string& syninfo);

    // What the sample page sends.
    static nlohmann::json pagePayInfo();
    // The page posts "iosPay" from its main frame; then the loop drains.
    void postPay(const nlohmann::json& payInfo);

    std::vector<maker::RecordedRequest> lookups() const { return server().requestsTo(maker::kProductLookupPath); }
    std::vector<maker::RecordedRequest> orderReports() const { return server().requestsTo(maker::kAppleOrderPath); }
    // The ids of the transactions in the queue, oldest first.
    std::vector<std::string> unfinished() { return vorntest::transactionIds(context().paymentQueue()); }
    // The purchase's order copies still kept.
    std::size_t orderCopies();

private:
    std::shared_ptr<maker::OrderServer> orders_;
};

}  // namespace flowtest
