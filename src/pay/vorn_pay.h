#pragma once
// The in-app purchase object: it observes the default payment queue, looks up and buys the App
// Store product of a purchase the page asked for, reports every purchased transaction to the
// order server (order_report.cpp, receipt_check.cpp) and tells its delegate how it ended.
// One per root controller; main thread only.
//
//     vornPay = std::make_unique<VornPay>();
//     vornPay->initPayWithDelegate(this);
//     vornPay->applePayWithInfo({{"productid", "com.vorn.tarnu.gems60"}, {"serverid", "7"}, ...});
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pay/pay_order_journal.h"
#include "platform/store/payment_queue.h"
#include "platform/store/product_request.h"

namespace platform {
class Hud;
}  // namespace platform
namespace pay {
class UnreportedNotice;
}  // namespace pay

// Told of a reported order or of a failure. Never owned by the purchase object.
class VornPayDelegate {
public:
    virtual ~VornPayDelegate() = default;
    // The order server's "data".
    virtual void vornPaySuccess(std::int64_t data) = 0;
    // Optional: a delegate that does not override it is not told of failures.
    // PayErrorInfo: {"status": decimal text, "info": message (absent when none)}.
    virtual void vornPayError(const nlohmann::json& /*payErrorInfo*/) {}
};

class VornPay : public platform::TransactionObserver, public platform::ProductsRequestDelegate {
public:
    VornPay();
    ~VornPay() override;  // stops observing, as removeObserver does
    VornPay(const VornPay&) = delete;
    VornPay& operator=(const VornPay&) = delete;

    // Keeps the delegate (not owned) and observes the running launch's payment queue, which then
    // hands over the transactions earlier launches left unfinished.
    void initPayWithDelegate(VornPayDelegate* delegate);
    // Starts the purchase of the PayInfo's "productid" (an App Store product identifier).
    void applePayWithInfo(const nlohmann::json& payInfo);
    // Stops observing the payment queue.
    void removeObserver();

    // A purchased transaction still first in the queue is reported again instead of a new start.
    void appPayWidthproductID(const nlohmann::json& productID, const nlohmann::json& serverID);
    void requestProductData(const std::string& productIdentifier);
    void productsRequest(platform::ProductsRequest& request, const platform::ProductsResponse& response);
    void request(platform::ProductsRequest& request, const platform::StoreError& error);
    void requestDidFinish(platform::ProductsRequest& request);

    void paymentQueue(platform::PaymentQueue& queue, const platform::Transactions& transactions);
    // The order report (order_report.cpp) and the sandbox receipt check (receipt_check.cpp).
    void completeTransaction(const platform::PaymentTransaction& transaction);
    void verifyPurchaseWithPaymentTransaction(const platform::PaymentTransaction& transaction);
    void failedTransaction(const platform::PaymentTransaction& transaction);

    void paySuccess(std::int64_t data);
    // Hides the HUD, then hands {"status", "info"} to the delegate.
    void payErrorinfo(const std::optional<std::string>& info, std::int64_t status);

    VornPayDelegate* vornPayDelegate() const { return vornPayDelegate_; }
    void setVornPayDelegate(VornPayDelegate* delegate) { vornPayDelegate_ = delegate; }

    // The platform's callbacks.
    void updatedTransactions(platform::PaymentQueue& queue, const platform::Transactions& transactions) override;
    void didReceiveResponse(platform::ProductsRequest& request, const platform::ProductsResponse& response) override;
    void didFail(platform::ProductsRequest& request, const platform::StoreError& error) override;
    void didFinish(platform::ProductsRequest& request) override;

    // The price (decimal text) of the product last chosen for a payment.
    const std::string& price() const { return price_; }
    const std::shared_ptr<platform::Hud>& progressHud() const { return progressHud_; }
    // A copy of the PayInfo of the purchase last started.
    const nlohmann::json& applePayInfo() const { return applePayInfo_; }

private:
    // A product request under way and the PayInfo that started it: a second purchase started
    // meanwhile must not put its order data on this one's payment.
    struct PendingProductRequest {
        std::shared_ptr<platform::ProductsRequest> request;
        nlohmann::json payInfo;
    };

    // The order data of a transaction: what its payment carries, else the client's copy.
    struct OrderData {
        std::optional<nlohmann::json> orderInfo;
        std::optional<pay::JournalEntry> copy;

        // Whether an order report can credit it: the order data is there and can be signed.
        bool reportable() const;
    };

    // Takes the transaction off the queue and drops its order copy.
    void finish(const platform::PaymentTransaction& transaction);
    pay::PayOrderJournal& journal();
    pay::UnreportedNotice& unreportedNotice();
    OrderData orderDataFor(const platform::PaymentTransaction& transaction);
    // A purchased transaction no order report can credit: its order data is missing or cannot be
    // signed. It stays unfinished but holds up no purchase.
    bool unreportable(const platform::PaymentTransaction& transaction);
    // Tells the player once, across launches, to ask customer service about it.
    void tellUnreportedOnce(const platform::PaymentTransaction& transaction);
    // The first transaction of the queue, passing over the unreportable purchased ones.
    std::shared_ptr<platform::PaymentTransaction> firstAwaitingReport(platform::PaymentQueue& queue);
    void addPayment(const platform::Product& product, const nlohmann::json& payInfo);
    const nlohmann::json* payInfoFor(const platform::ProductsRequest& request) const;
    void forgetRequest(const platform::ProductsRequest& request);

    std::string price_;
    std::shared_ptr<platform::Hud> progressHud_;
    nlohmann::json applePayInfo_ = nlohmann::json::object();
    VornPayDelegate* vornPayDelegate_ = nullptr;

    platform::PaymentQueue* queue_ = nullptr;  // the launch's default queue while observed
    std::unique_ptr<pay::PayOrderJournal> journal_;
    std::unique_ptr<pay::UnreportedNotice> unreportedNotice_;
    std::vector<PendingProductRequest> productRequests_;
};
