/*
 * Answers the store backend's calls as the test's HeadlessPaymentControls script them: product
 * lookups and payments are either answered at once or kept in a HeldStoreAnswers shared with the
 * controls, so the test can give those answers later. Every call also records itself in the
 * controls: product requests, presented payments, finish counts and queue errors.
 */
#include "platform/headless/headless_store.h"

#include <utility>

namespace platform::headless {

HeadlessStore::HeadlessStore(std::shared_ptr<HeadlessPaymentControls> controls) : controls_(std::move(controls)) {
    // Hands the controls this store's held_ object, created by its member initializer before the
    // body runs, so the test can reach answers kept here.
    controls_->held_ = held_;
}

void HeadlessStore::lookUpProducts(const std::vector<std::string>& identifiers, ProductAnswer answer) {
    controls_->productRequests_.push_back(identifiers);
    // In Hold mode the callback is kept uncalled; otherwise it is called at once, inside
    // lookUpProducts.
    if (controls_->productMode_ == HeadlessPaymentControls::ProductMode::Hold) {
        held_->products.push_back({identifiers, std::move(answer)});
        return;
    }
    answer(controls_->productAnswerFor(identifiers));
}

void HeadlessStore::presentPayment(const TransactionRecord& transaction, PaymentAnswer answer) {
    controls_->presentedPayments_.push_back(transaction.payment);
    // Each presented payment uses up one scripted outcome; when none is given the payment is only
    // kept pending.
    answerPayment(transaction.identifier, std::move(answer), controls_->takeNextOutcome());
}

void HeadlessStore::resumePayment(const TransactionRecord& transaction, PaymentAnswer answer) {
    held_->payments.push_back({transaction.identifier, std::move(answer)});
}

void HeadlessStore::answerPayment(const std::string& identifier, PaymentAnswer answer,
                                  std::optional<PaymentOutcome> outcome) {
    // A deferred outcome is delivered and the answer still kept, so the transaction can be
    // answered again later; with no outcome nothing is delivered.
    bool staysPending = !outcome || outcome->state == TransactionState::Deferred;
    if (outcome) answer(*outcome);
    if (staysPending) held_->payments.push_back({identifier, std::move(answer)});
}

bool HeadlessStore::dropsApplicationUsername(bool restoredAfterRelaunch) const {
    switch (controls_->usernameDrop_) {
    case HeadlessPaymentControls::UsernameDrop::Never:
        return false;
    case HeadlessPaymentControls::UsernameDrop::Always:
        return true;
    // Drops the username only for transactions restored after a relaunch.
    case HeadlessPaymentControls::UsernameDrop::AfterRelaunch:
        return restoredAfterRelaunch;
    }
    return false;
}

void HeadlessStore::transactionFinished(const PaymentTransaction& transaction) {
    // Counts per transaction identifier, so a transaction finished twice shows 2.
    ++controls_->finishCounts_[transaction.transactionIdentifier()];
}

void HeadlessStore::queueMisused(std::string_view what) { controls_->noteQueueError(std::string(what)); }

}  // namespace platform::headless
