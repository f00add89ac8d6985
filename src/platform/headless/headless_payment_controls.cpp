/*
 * Holds the test's settings for product requests and payments and answers the store from them.
 * HeadlessStore, made by makeStore, reaches the private side (productAnswerFor, takeNextOutcome,
 * noteQueueError) as a friend. Held requests and payments sit in a HeldStoreAnswers reached
 * through the weak pointer held_, so those methods answer 0 or false once it has expired. Methods
 * that touch the payment queue itself go through runningQueue, which throws when no launch runs.
 */
#include "platform/headless/headless_payment_controls.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/headless/headless_store.h"
#include "platform/launch/launch_context.h"
#include "platform/storage/atomic_file.h"
#include "platform/store/store_catalogue.h"

namespace platform::headless {

namespace {
// The current launch's payment queue; the logic_error names the caller, e.g.
// "HeadlessPaymentControls::setReceipt: no launch is running".
PaymentQueue& runningQueue(const char* what) {
    if (!LaunchContext::exists())
        throw std::logic_error(std::string("HeadlessPaymentControls::") + what + ": no launch is running");
    return LaunchContext::current().paymentQueue();
}

// Decided by the first transaction with this identifier; an identifier the queue does not hold
// counts as no longer pending.
bool stillPending(PaymentQueue& queue, const std::string& identifier) {
    for (const auto& transaction : queue.transactions())
        if (transaction->transactionIdentifier() == identifier)
            return transaction->transactionState() == TransactionState::Purchasing ||
                   transaction->transactionState() == TransactionState::Deferred;
    return false;
}
}  // namespace

// Switches back to catalogue answers from any mode, Hold included; the stored failure and verbatim
// response stay but go unused.
void HeadlessPaymentControls::setCatalogue(std::vector<Product> products) {
    catalogue_ = std::move(products);
    productMode_ = ProductMode::Catalogue;
}

void HeadlessPaymentControls::failProductRequests(StoreError error) {
    productFailure_ = std::move(error);
    productMode_ = ProductMode::Failure;
}

void HeadlessPaymentControls::leaveProductRequestsUnanswered() { productMode_ = ProductMode::Hold; }

void HeadlessPaymentControls::answerProductRequestsWith(ProductsResponse response) {
    verbatim_ = std::move(response);
    productMode_ = ProductMode::Verbatim;
}

// The list is emptied before any answer runs, so the count returned is only the requests taken
// here.
std::size_t HeadlessPaymentControls::answerHeldProductRequests() {
    std::shared_ptr<HeldStoreAnswers> held = held_.lock();
    // In Hold mode nothing is answered and the requests stay held until the test picks another
    // mode.
    if (!held || productMode_ == ProductMode::Hold) return 0;
    std::vector<HeldStoreAnswers::HeldProducts> requests = std::exchange(held->products, {});
    for (auto& request : requests) request.answer(productAnswerFor(request.identifiers));
    return requests.size();
}

std::size_t HeadlessPaymentControls::heldProductRequests() const {
    std::shared_ptr<HeldStoreAnswers> held = held_.lock();
    return held ? held->products.size() : 0;
}

// Failure and Verbatim return their stored value whatever was asked; Hold shares the catalogue
// path with Catalogue.
ProductsResult HeadlessPaymentControls::productAnswerFor(const std::vector<std::string>& identifiers) const {
    switch (productMode_) {
    case ProductMode::Failure:
        return productFailure_;
    case ProductMode::Verbatim:
        return verbatim_;
    case ProductMode::Catalogue:
    case ProductMode::Hold:
        break;
    }
    return answerFromCatalogue(catalogue_, identifiers);
}

// An empty queue gives the default Purchased, while a queued nullopt comes back as nullopt, so
// callers can tell "hold this payment" from "nothing was set".
std::optional<PaymentOutcome> HeadlessPaymentControls::takeNextOutcome() {
    if (nextOutcomes_.empty()) return PaymentOutcome::purchased();
    std::optional<PaymentOutcome> outcome = std::move(nextOutcomes_.front());
    nextOutcomes_.pop_front();
    return outcome;
}

// First prunes held payments that are no longer pending, then takes the first left, or the first
// with the given identifier. E.g. held [a finished, b, c] with an empty identifier: a is dropped
// and b answered.
bool HeadlessPaymentControls::answerPendingPayment(PaymentOutcome outcome, const std::string& identifier) {
    std::shared_ptr<HeldStoreAnswers> held = held_.lock();
    if (!held) return false;
    PaymentQueue& queue = runningQueue("answerPendingPayment");
    // Payments the application finished meanwhile are no longer anyone's to answer.
    std::erase_if(held->payments, [&](const auto& p) { return !stillPending(queue, p.identifier); });
    auto it = std::find_if(held->payments.begin(), held->payments.end(),
                           [&](const auto& p) { return identifier.empty() || p.identifier == identifier; });
    if (it == held->payments.end()) return false;
    // Copied before the erase, which would invalidate `it` and the answer it holds.
    PaymentAnswer answer = it->answer;
    // A Deferred payment stays held, so a later call can give it a final outcome.
    if (outcome.state != TransactionState::Deferred) held->payments.erase(it);
    answer(std::move(outcome));
    return true;
}

// Filters without pruning, since this is const; answerPendingPayment does the erasing.
std::vector<std::string> HeadlessPaymentControls::pendingPayments() const {
    std::vector<std::string> out;
    std::shared_ptr<HeldStoreAnswers> held = held_.lock();
    if (!held) return out;
    PaymentQueue& queue = runningQueue("pendingPayments");
    for (const auto& payment : held->payments)
        if (stillPending(queue, payment.identifier)) out.push_back(payment.identifier);
    return out;
}

std::string HeadlessPaymentControls::deliverStoreTransaction(Payment payment, TransactionState state) {
    if (state != TransactionState::Purchased && state != TransactionState::Restored)
        throw std::invalid_argument("HeadlessPaymentControls::deliverStoreTransaction: Purchased or Restored only");
    return runningQueue("deliverStoreTransaction").addStoreTransaction(std::move(payment), state);
}

void HeadlessPaymentControls::redeliverNow() { runningQueue("redeliverNow").redeliverUnfinished(); }

// Throws when no launch runs, even for removal. A failed removal is ignored, so clearing a missing
// receipt is no error; a failed write throws with writeFileAtomically's message.
void HeadlessPaymentControls::setReceipt(const std::optional<std::string>& bytes) {
    const std::filesystem::path& file = runningQueue("setReceipt").appStoreReceiptPath();
    if (!bytes) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return;
    }
    std::string error;
    if (!writeFileAtomically(file, *bytes, &error))
        throw std::runtime_error("HeadlessPaymentControls::setReceipt: " + error);
}

// Lookup with find, so an identifier never finished reads as 0.
int HeadlessPaymentControls::finishCount(const std::string& identifier) const {
    auto it = finishCounts_.find(identifier);
    return it == finishCounts_.end() ? 0 : it->second;
}

// Recorded before the handler runs, so queueErrors() already holds it if the handler throws.
void HeadlessPaymentControls::noteQueueError(const std::string& what) {
    queueErrors_.push_back(what);
    if (onQueueError_) onQueueError_(what);
}

// shared_from_this needs these controls owned by a shared_ptr, as Controls does; otherwise it
// throws std::bad_weak_ptr.
std::unique_ptr<StoreBackend> HeadlessPaymentControls::makeStore() {
    return std::make_unique<HeadlessStore>(shared_from_this());
}

}  // namespace platform::headless
