#pragma once
// The test's hand on the store: what product requests answer, how payments end, and what the
// application did with its transactions. Settings and records hold across relaunches; what acts on
// the queue needs a running launch. Main thread only.
//
//     payments.setCatalogue({{.productIdentifier = "gems60", .price = "6", .currencyCode = "CNY"}});
//     payments.setNextPaymentOutcome(PaymentOutcome::failed({store_error::kPaymentCancelled, ""}));
//     ... app.runLoop().drain(); EXPECT_EQ(payments.finishCount(id), 1);
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/store_backend.h"

namespace platform::headless {

class HeadlessStore;
struct HeldStoreAnswers;

class HeadlessPaymentControls : public std::enable_shared_from_this<HeadlessPaymentControls> {
public:
    // When the store hands transactions back without their application user name.
    enum class UsernameDrop { Never, Always, AfterRelaunch };

    // Product requests. By default they answer from the catalogue (empty at first): each product
    // whose identifier was asked, in catalogue order (duplicates too), and the unknown identifiers.
    void setCatalogue(std::vector<Product> products);
    void failProductRequests(StoreError error);
    // Requests stay unanswered (and alive) until answerHeldProductRequests() or the launch ends.
    void leaveProductRequestsUnanswered();
    // Every request gets exactly this response, whatever it asked.
    void answerProductRequestsWith(ProductsResponse response);
    // Answers the running launch's held requests the way now set; how many were answered.
    std::size_t answerHeldProductRequests();
    std::size_t heldProductRequests() const;
    // The identifiers of each request, in the order asked (sorted within one request).
    const std::vector<std::vector<std::string>>& productRequests() const { return productRequests_; }

    // Payments.
    void setCanMakePayments(bool allowed) { canMakePayments_ = allowed; }
    bool canMakePayments() const { return canMakePayments_; }
    // The next payment's outcome; several calls queue up, one per payment. Without one a payment
    // is Purchased. nullopt: the payment stays Purchasing until answerPendingPayment().
    void setNextPaymentOutcome(std::optional<PaymentOutcome> outcome) { nextOutcomes_.push_back(std::move(outcome)); }
    // Answers the running launch's oldest payment still Purchasing or Deferred (or the one named);
    // false when there is none. A Deferred answer keeps it pending.
    bool answerPendingPayment(PaymentOutcome outcome, const std::string& identifier = {});
    // Identifiers of the running launch's payments still Purchasing or Deferred, oldest first.
    std::vector<std::string> pendingPayments() const;
    // Every payment the store was shown, as the application added it.
    const std::vector<Payment>& presentedPayments() const { return presentedPayments_; }

    void setUsernameDrop(UsernameDrop drop) { usernameDrop_ = drop; }
    // A transaction this application never added (bought on another device, or an interrupted
    // purchase) joins the running queue in `state` (Purchased or Restored); its identifier.
    std::string deliverStoreTransaction(Payment payment, TransactionState state = TransactionState::Purchased);
    // The store hands every unfinished transaction to the observers again.
    void redeliverNow();
    // Replaces the application's receipt (nullopt: removes it).
    void setReceipt(const std::optional<std::string>& bytes);

    // How often the application finished the transaction (repeated calls counted, errors not).
    int finishCount(const std::string& identifier) const;
    // Misuses of the queue (finishing a transaction still Purchasing), oldest first.
    const std::vector<std::string>& queueErrors() const { return queueErrors_; }
    // Also called at once with each misuse; the test fixture makes it fail the test.
    void onQueueError(std::function<void(const std::string&)> handler) { onQueueError_ = std::move(handler); }

    // The store of a new launch; the controls act on the latest one.
    std::unique_ptr<StoreBackend> makeStore();

private:
    friend class HeadlessStore;
    enum class ProductMode { Catalogue, Failure, Hold, Verbatim };

    ProductsResult productAnswerFor(const std::vector<std::string>& identifiers) const;
    std::optional<PaymentOutcome> takeNextOutcome();
    void noteQueueError(const std::string& what);

    ProductMode productMode_ = ProductMode::Catalogue;
    std::vector<Product> catalogue_;
    StoreError productFailure_;
    ProductsResponse verbatim_;
    std::vector<std::vector<std::string>> productRequests_;

    bool canMakePayments_ = true;
    std::deque<std::optional<PaymentOutcome>> nextOutcomes_;
    std::vector<Payment> presentedPayments_;
    UsernameDrop usernameDrop_ = UsernameDrop::Never;
    std::map<std::string, int> finishCounts_;
    std::vector<std::string> queueErrors_;
    std::function<void(const std::string&)> onQueueError_;

    // The running launch's unanswered product requests and pending payments.
    std::weak_ptr<HeldStoreAnswers> held_;
};

}  // namespace platform::headless
