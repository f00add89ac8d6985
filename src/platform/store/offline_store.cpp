/*
 * Answers every product lookup and every payment at once with a fixed error, whatever identifiers
 * or transaction it is given.
 */
#include "platform/store/offline_store.h"

namespace platform {

void OfflineStore::lookUpProducts(const std::vector<std::string>&, ProductAnswer answer) {
    answer(StoreError{store_error::kClientInvalid, "The store cannot be reached."});
}

void OfflineStore::presentPayment(const TransactionRecord&, PaymentAnswer answer) {
    answer(PaymentOutcome::failed({store_error::kPaymentNotAllowed, "Payments are not allowed on this device."}));
}

}  // namespace platform
