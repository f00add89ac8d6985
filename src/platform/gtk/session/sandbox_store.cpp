/*
 * Runs a queue of payments through one purchase sheet at a time. presentPayment queues, showNext
 * opens a sheet for the oldest sellable payment, and the sheet's answer clears it in a later task
 * and shows the next. Posted tasks check alive_, so none touches a destroyed store.
 */
#include "platform/gtk/session/sandbox_store.h"

#include <utility>

#include "platform/runtime/log.h"
#include "platform/store/store_catalogue.h"

namespace platform::gtk {

SandboxStore::SandboxStore(RunLoop& runLoop, std::vector<Product> catalogue, GtkWindow* parent)
    : runLoop_(runLoop), catalogue_(std::move(catalogue)), parent_(parent) {}

SandboxStore::~SandboxStore() = default;

void SandboxStore::lookUpProducts(const std::vector<std::string>& identifiers, ProductAnswer answer) {
    // The response is taken from the catalogue now and delivered in a task, so the answer never
    // runs inside this call.
    runLoop_.post(
        [answer = std::move(answer), response = answerFromCatalogue(catalogue_, identifiers)] { answer(response); });
}

void SandboxStore::presentPayment(const TransactionRecord& transaction, PaymentAnswer answer) {
    waiting_.push_back({transaction.payment, std::move(answer)});
    // Also reached while the launch is being made (a resumed payment): the sheet waits for the loop.
    if (!sheet_) postShowNext();
}

void SandboxStore::postShowNext() {
    // alive_ dies with the store, so a task still queued after it does nothing.
    runLoop_.post([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) showNext();
    });
}

void SandboxStore::showNext() {
    // Unsellable payments fail on the spot and the loop goes on: for [unknown, known], the first
    // fails and the second gets the sheet.
    while (!sheet_ && !waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        const Product* product = productFor(next.payment.productIdentifier);
        if (!product) {
            log("sandbox store: a payment for a product the catalogue does not sell fails");
            next.answer(PaymentOutcome::failed(
                {store_error::kProductNotAvailable, "The product is not available in the store."}));
            continue;
        }
        sheetAnswer_ = std::move(next.answer);
        sheet_ = std::make_unique<PurchaseSheet>(parent_, *product, next.payment.quantity,
                                                 [this](bool confirmed) { answerOpenSheet(confirmed); });
    }
}

void SandboxStore::answerOpenSheet(bool confirmed) {
    // Cleared by exchange, so a repeated answer from the sheet reaches no one.
    PaymentAnswer answer = std::exchange(sheetAnswer_, nullptr);
    if (answer)
        answer(confirmed ? PaymentOutcome::purchased()
                         : PaymentOutcome::failed({store_error::kPaymentCancelled, "The payment was cancelled."}));
    // Called from the sheet's own signal: it goes in a task of its own, then the next one comes up.
    runLoop_.post([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        sheet_.reset();
        showNext();
    });
}

const Product* SandboxStore::productFor(const std::string& identifier) const {
    // The first product with the identifier wins.
    for (const Product& product : catalogue_)
        if (product.productIdentifier == identifier) return &product;
    return nullptr;
}

}  // namespace platform::gtk
