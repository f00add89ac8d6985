/*
 * Keeps the queue of payment transactions. After each change, every record and the next number are
 * saved through file_, and observers hear of it in tasks posted to the run loop. At construction,
 * restored pending transactions are resumed with the store. A new payment reaches the store in a
 * later task. A store answer returns through answerFor, which posts applyOutcome to change the
 * state, record a purchase in the receipt and save. Posted tasks hold a weak_ptr of alive_ and do
 * nothing once it has expired.
 */
#include "platform/store/payment_queue.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/log.h"
#include "platform/runtime/running_launch.h"

namespace platform {

namespace {
// Only these states still await a store answer; the rest are final.
bool pending(TransactionState state) {
    return state == TransactionState::Purchasing || state == TransactionState::Deferred;
}
}  // namespace

PaymentQueue::PaymentQueue(RunLoop& runLoop, const std::filesystem::path& storageDir,
                           std::unique_ptr<StoreBackend> store)
    : runLoop_(runLoop),
      store_(std::move(store)),
      file_(storageDir / kTransactionsFile),
      receipt_(storageDir / kReceiptFile) {
    StoredTransactions stored = file_.load();
    // Restored, so identifiers go on counting across relaunches and never repeat.
    nextNumber_ = stored.nextNumber;
    for (TransactionRecord& record : stored.records)
        transactions_.push_back(makeTransaction(std::move(record), /*restoredAfterRelaunch=*/true));
    // Runs after every transaction is made; answers arrive as run-loop tasks, never during
    // construction.
    for (const auto& transaction : transactions_)
        if (pending(transaction->transactionState()))
            store_->resumePayment(transaction->record_, answerFor(transaction->transactionIdentifier()));
}

PaymentQueue::~PaymentQueue() = default;

void PaymentQueue::addTransactionObserver(TransactionObserver* observer) {
    // Null or duplicate observers are ignored. A new observer gets every current transaction in an
    // update meant for it alone.
    if (!observer || observing(observer)) return;
    observers_.push_back(observer);
    if (!transactions_.empty()) postUpdate(transactions_, observer);
}

void PaymentQueue::removeTransactionObserver(TransactionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void PaymentQueue::addPayment(const Payment& payment) {
    TransactionRecord record;
    // Post-increment: with nextNumber_ 5, this payment takes number 5 and the next takes 6.
    record.identifier = transactionIdentifierFor(nextNumber_++);
    record.payment = payment;
    auto transaction = makeTransaction(std::move(record), false);
    transactions_.push_back(transaction);
    // Saved before any observer hears of it, so an announced transaction is already on disk.
    save();
    postUpdate({transaction});
    // The store sees the payment after the observers heard of it as Purchasing.
    runLoop_.post([this, alive = std::weak_ptr<int>(alive_), transaction] {
        // A transaction finished before this task ran is never shown to the store.
        if (alive.expired() || !find(transaction->transactionIdentifier())) return;
        PaymentAnswer answer = answerFor(transaction->transactionIdentifier());
        if (!store_->canMakePayments()) {
            answer(
                PaymentOutcome::failed({store_error::kPaymentNotAllowed, "Payments are not allowed on this device."}));
            return;
        }
        store_->presentPayment(transaction->record_, std::move(answer));
    });
}

void PaymentQueue::finishTransaction(const PaymentTransaction& transaction) {
    const std::string& identifier = transaction.transactionIdentifier();
    auto it = std::find_if(transactions_.begin(), transactions_.end(),
                           [&](const auto& t) { return t->transactionIdentifier() == identifier; });
    // Only a Purchasing transaction is refused. Deferred, failed, purchased and restored ones are
    // removed, and an unknown identifier is still reported to the store.
    if (it != transactions_.end() && (*it)->transactionState() == TransactionState::Purchasing) {
        std::string what = "finishTransaction on transaction " + identifier + " while it is still purchasing";
        log("payment queue: " + what + "; it stays in the queue");
        store_->queueMisused(what);
        return;
    }
    store_->transactionFinished(transaction);
    if (it == transactions_.end()) return;
    std::shared_ptr<PaymentTransaction> finished = *it;
    transactions_.erase(it);
    save();
    postRemoval({finished});
}

std::string PaymentQueue::addStoreTransaction(Payment payment, TransactionState state) {
    TransactionRecord record;
    record.identifier = transactionIdentifierFor(nextNumber_++);
    record.payment = std::move(payment);
    record.state = state;
    auto transaction = makeTransaction(std::move(record), false);
    // The receipt record is written before the first save, so the saved record already carries it.
    if (state == TransactionState::Purchased) recordPurchase(*transaction);
    transactions_.push_back(transaction);
    save();
    postUpdate({transaction});
    return transaction->transactionIdentifier();
}

void PaymentQueue::redeliverUnfinished() {
    // Resends every queued transaction to every observer.
    if (!transactions_.empty()) postUpdate(transactions_);
}

std::shared_ptr<PaymentTransaction> PaymentQueue::makeTransaction(TransactionRecord record,
                                                                  bool restoredAfterRelaunch) const {
    Payment shown = record.payment;
    // Only the shown copy may lose the username; the record, which is saved, keeps it.
    if (store_->dropsApplicationUsername(restoredAfterRelaunch)) shown.applicationUsername.reset();
    return std::shared_ptr<PaymentTransaction>(new PaymentTransaction(std::move(record), std::move(shown)));
}

std::shared_ptr<PaymentTransaction> PaymentQueue::find(const std::string& identifier) const {
    for (const auto& transaction : transactions_)
        if (transaction->transactionIdentifier() == identifier) return transaction;
    return nullptr;
}

PaymentAnswer PaymentQueue::answerFor(const std::string& identifier) {
    // The answer may outlive the queue, so alive is checked both before posting and inside the
    // task; applyOutcome runs only in a run-loop task.
    return [this, alive = std::weak_ptr<int>(alive_), identifier](PaymentOutcome outcome) {
        if (alive.expired()) return;
        runLoop_.post([this, alive, identifier, outcome = std::move(outcome)] {
            if (!alive.expired()) applyOutcome(identifier, outcome);
        });
    };
}

void PaymentQueue::applyOutcome(const std::string& identifier, const PaymentOutcome& outcome) {
    std::shared_ptr<PaymentTransaction> transaction = find(identifier);
    // Ignores late or repeated answers.
    if (!transaction || !pending(transaction->transactionState())) return;  // finished or ended already
    TransactionRecord& record = transaction->record_;
    switch (outcome.state) {
    case TransactionState::Purchased:
        record.state = TransactionState::Purchased;
        recordPurchase(*transaction);
        break;
    case TransactionState::Failed:
        record.state = TransactionState::Failed;
        // A failure that gives no error gets kUnknown.
        record.error = outcome.error.value_or(StoreError{store_error::kUnknown, "The payment failed."});
        break;
    case TransactionState::Deferred:
        // A repeated Deferred answer saves nothing and tells no observer.
        if (record.state == TransactionState::Deferred) return;
        record.state = TransactionState::Deferred;
        break;
    case TransactionState::Purchasing:
    case TransactionState::Restored:
        // Purchasing and Restored are not answers to a payment; the state is left unchanged and
        // nothing is saved.
        log("payment queue: the store answered a payment with the state " +
            std::string(transactionStateName(outcome.state)) + "; ignored");
        return;
    }
    save();
    deliverUpdate({transaction});  // already in a run-loop task
}

void PaymentQueue::recordPurchase(PaymentTransaction& transaction) {
    transaction.record_.receipt = receipt_.addPurchase(transaction.record_);
}

void PaymentQueue::save() {
    StoredTransactions state;
    state.nextNumber = nextNumber_;
    // Copies every queued record, so the file always mirrors the whole queue.
    for (const auto& transaction : transactions_) state.records.push_back(transaction->record_);
    file_.save(state);
}

void PaymentQueue::postUpdate(Transactions batch, TransactionObserver* only) {
    runLoop_.post([this, alive = std::weak_ptr<int>(alive_), batch = std::move(batch), only]() mutable {
        if (alive.expired()) return;
        // Drops transactions finished between posting and running: find must return this very
        // object.
        std::erase_if(batch, [&](const auto& t) { return find(t->transactionIdentifier()) != t; });
        deliverUpdate(batch, only);
    });
}

void PaymentQueue::deliverUpdate(const Transactions& batch, TransactionObserver* only) {
    if (batch.empty()) return;
    // Works on a copy, so an observer added or removed inside a callback does not break the loop.
    std::vector<TransactionObserver*> observers = only ? std::vector{only} : observers_;
    // An observer removed by an earlier one's callback is not called any more.
    for (TransactionObserver* observer : observers)
        if (observing(observer)) observer->updatedTransactions(*this, batch);
}

void PaymentQueue::postRemoval(Transactions batch) {
    runLoop_.post([this, alive = std::weak_ptr<int>(alive_), batch = std::move(batch)] {
        if (alive.expired()) return;
        // Same snapshot as deliverUpdate, with the same check that each observer is still
        // registered.
        std::vector<TransactionObserver*> observers = observers_;
        for (TransactionObserver* observer : observers)
            if (observing(observer)) observer->removedTransactions(*this, batch);
    });
}

bool PaymentQueue::observing(TransactionObserver* observer) const {
    // Linear search; observer lists are compared by pointer.
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

}  // namespace platform
