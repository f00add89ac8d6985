#pragma once
// The store's side of in-app purchase, which each backend provides: whether payments are allowed,
// what the store knows of products, and how a payment ends (headless: the test decides; desktop: a
// sandbox purchase sheet asks the player). The payment queue and product requests do the rest the
// same way for every backend. Everything here runs on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/payment_transaction.h"
#include "platform/store/store_product.h"

namespace platform {

// How the store ends a payment: Purchased, Failed (with its error) or Deferred (waiting for
// someone's approval; a later answer ends it).
struct PaymentOutcome {
    TransactionState state = TransactionState::Purchased;
    std::optional<StoreError> error;

    static PaymentOutcome purchased() { return {TransactionState::Purchased, std::nullopt}; }
    static PaymentOutcome failed(StoreError error) { return {TransactionState::Failed, std::move(error)}; }
    static PaymentOutcome deferred() { return {TransactionState::Deferred, std::nullopt}; }
};

// Called by the store, now or later, on the main thread: Deferred any number of times, then
// Purchased or Failed once; answers after that are ignored. The change reaches the queue's
// observers in a run-loop task, never inside the call.
using PaymentAnswer = std::function<void(PaymentOutcome)>;

using ProductsResult = std::variant<ProductsResponse, StoreError>;
// Called once by the store with the response or the failure; later calls are ignored. Like a
// PaymentAnswer, it belongs to the launch: a store never keeps one beyond its own life.
using ProductAnswer = std::function<void(ProductsResult)>;

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    virtual bool canMakePayments() const = 0;
    // `identifiers` are distinct and sorted.
    virtual void lookUpProducts(const std::vector<std::string>& identifiers, ProductAnswer answer) = 0;
    // A payment was added and its transaction delivered as Purchasing. The store sees the
    // transaction as it keeps it, the payment as the application added it.
    virtual void presentPayment(const TransactionRecord& transaction, PaymentAnswer answer) = 0;
    // A payment an earlier launch left Purchasing or Deferred; by default it is presented again.
    virtual void resumePayment(const TransactionRecord& transaction, PaymentAnswer answer) {
        presentPayment(transaction, std::move(answer));
    }

    // Whether transactions come back without their payment's application user name, as the
    // phone's store sometimes hands them back: when first delivered, or when restored from an
    // earlier launch.
    virtual bool dropsApplicationUsername(bool restoredAfterRelaunch) const {
        (void)restoredAfterRelaunch;
        return false;
    }

    // Told of each finishTransaction() call that was not an error (a repeated one included).
    virtual void transactionFinished(const PaymentTransaction& transaction) { (void)transaction; }
    // Told when the application misuses the queue (finishing a transaction still Purchasing).
    virtual void queueMisused(std::string_view what) { (void)what; }
};

}  // namespace platform
