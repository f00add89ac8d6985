#pragma once
// What the payment queue carries: a payment for a product, the transaction that follows it through
// the store, and the store's errors. Transactions are shared objects whose state the queue changes
// as the store answers; the system reads them and hands them back to finishTransaction().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Product;

enum class TransactionState { Purchasing, Purchased, Failed, Restored, Deferred };

// Stable lower-case names, used in the queue's store and in log lines.
std::string_view transactionStateName(TransactionState state);
std::optional<TransactionState> transactionStateFromName(std::string_view name);

// A failure the store reports: a failed payment or a failed product request. `code` is what the
// system passes on to the player as the failure's status.
struct StoreError {
    std::int64_t code = 0;
    std::string message;

    friend bool operator==(const StoreError&, const StoreError&) = default;
};

// The store's own codes (a product request may also fail with a transport error's code).
namespace store_error {
inline constexpr std::int64_t kUnknown = 0;
inline constexpr std::int64_t kClientInvalid = 1;
inline constexpr std::int64_t kPaymentCancelled = 2;
inline constexpr std::int64_t kPaymentInvalid = 3;
inline constexpr std::int64_t kPaymentNotAllowed = 4;
inline constexpr std::int64_t kProductNotAvailable = 5;
}  // namespace store_error

struct Payment {
    std::string productIdentifier;
    int quantity = 1;
    // Free text the application attaches to the payment; the store hands it back with the transaction.
    std::optional<std::string> applicationUsername;

    static Payment forProduct(const Product& product);

    friend bool operator==(const Payment&, const Payment&) = default;
};

// One transaction as the queue keeps and stores it.
struct TransactionRecord {
    // Assigned when the payment is added (state Purchasing) and never changed afterwards, across
    // relaunches too, so it names the transaction in every state.
    std::string identifier;
    Payment payment;  // as the application added it
    TransactionState state = TransactionState::Purchasing;
    std::optional<StoreError> error;     // Failed only
    std::optional<std::string> receipt;  // Purchased: this purchase's own receipt bytes
};

class PaymentTransaction {
public:
    // The payment as the store hands it back (the store may have lost the application user name).
    const Payment& payment() const { return payment_; }
    TransactionState transactionState() const { return record_.state; }
    const std::string& transactionIdentifier() const { return record_.identifier; }
    // Set for Failed transactions only.
    const std::optional<StoreError>& error() const { return record_.error; }
    // This transaction's own receipt (the older form of proof, one per purchase); Purchased only.
    const std::optional<std::string>& transactionReceipt() const { return record_.receipt; }

private:
    friend class PaymentQueue;
    PaymentTransaction(TransactionRecord record, Payment shown)
        : record_(std::move(record)), payment_(std::move(shown)) {}

    TransactionRecord record_;
    Payment payment_;
};

}  // namespace platform
