#pragma once
// The launch's default payment queue. Payments added here become transactions that the store
// (the backend's StoreBackend) moves from Purchasing to Purchased, Failed or Deferred; observers
// hear of every change in a run-loop task, never inside the call that caused it. A transaction
// stays in the queue, and in its private file, until the application finishes it, so a relaunch
// hands the unfinished ones to the first observers again. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/run_loop.h"
#include "platform/store/app_store_receipt.h"
#include "platform/store/payment_transaction.h"
#include "platform/store/store_backend.h"
#include "platform/store/transaction_store.h"

namespace platform {

class PaymentQueue;
using Transactions = std::vector<std::shared_ptr<PaymentTransaction>>;

// Not owned by the queue: remove it before it goes.
class TransactionObserver {
public:
    virtual ~TransactionObserver() = default;
    // Transactions whose state changed, in queue order.
    virtual void updatedTransactions(PaymentQueue& queue, const Transactions& transactions) = 0;
    // Transactions the application finished.
    virtual void removedTransactions(PaymentQueue& queue, const Transactions& transactions) {
        (void)queue;
        (void)transactions;
    }
};

class PaymentQueue {
public:
    // The files inside the storage directory.
    static constexpr const char* kTransactionsFile = "payment_queue.json";
    static constexpr const char* kReceiptFile = "app_store_receipt";

    // Loads the transactions an earlier launch left unfinished; pending ones go back to `store`.
    PaymentQueue(RunLoop& runLoop, const std::filesystem::path& storageDir, std::unique_ptr<StoreBackend> store);
    ~PaymentQueue();
    PaymentQueue(const PaymentQueue&) = delete;
    PaymentQueue& operator=(const PaymentQueue&) = delete;

    // The running launch's queue.
    static PaymentQueue& defaultQueue();

    bool canMakePayments() const { return store_->canMakePayments(); }

    // A newly added observer is handed every unfinished transaction in one update. Adding an
    // observer twice registers it once.
    void addTransactionObserver(TransactionObserver* observer);
    void removeTransactionObserver(TransactionObserver* observer);

    // The transaction is in transactions() at once, as Purchasing; the store decides the rest.
    void addPayment(const Payment& payment);
    // Takes the transaction off the queue for good. Finishing one that is still Purchasing is an
    // error: it stays, and the store is told. Finishing one not in the queue does nothing.
    void finishTransaction(const PaymentTransaction& transaction);
    // The unfinished transactions, oldest first.
    const Transactions& transactions() const { return transactions_; }

    // The application's receipt; nullopt before the first purchase.
    std::optional<std::string> appStoreReceipt() const { return receipt_.contents(); }
    const std::filesystem::path& appStoreReceiptPath() const { return receipt_.path(); }

    // The store behind the queue; product requests ask it.
    StoreBackend& store() { return *store_; }

    // For the backend's store only.

    // A transaction the store starts itself (bought elsewhere, or restored): it joins the queue
    // in `state` (Purchased or Restored) and reaches the observers like any update.
    std::string addStoreTransaction(Payment payment, TransactionState state);
    // Hands every unfinished transaction to every observer again, as the phone's store does.
    void redeliverUnfinished();

private:
    std::shared_ptr<PaymentTransaction> makeTransaction(TransactionRecord record, bool restoredAfterRelaunch) const;
    std::shared_ptr<PaymentTransaction> find(const std::string& identifier) const;
    PaymentAnswer answerFor(const std::string& identifier);
    void applyOutcome(const std::string& identifier, const PaymentOutcome& outcome);
    void recordPurchase(PaymentTransaction& transaction);
    void save();
    // Posts one update (or removal) of `batch`, to `only` or to every observer. Transactions
    // finished before the task runs are left out of an update.
    void postUpdate(Transactions batch, TransactionObserver* only = nullptr);
    void deliverUpdate(const Transactions& batch, TransactionObserver* only = nullptr);
    void postRemoval(Transactions batch);
    bool observing(TransactionObserver* observer) const;

    RunLoop& runLoop_;
    std::unique_ptr<StoreBackend> store_;
    TransactionStore file_;
    AppStoreReceipt receipt_;
    std::uint64_t nextNumber_ = 1;
    Transactions transactions_;
    std::vector<TransactionObserver*> observers_;
    // Lets tasks and answers that outlive the queue notice that it is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
