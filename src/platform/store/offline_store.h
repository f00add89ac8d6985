#pragma once
// The store of a backend that has none: payments are not allowed, product requests fail and a
// payment fails at once. The launch context uses it when the backend brings no store.
#include "platform/store/store_backend.h"

namespace platform {

class OfflineStore : public StoreBackend {
public:
    bool canMakePayments() const override { return false; }
    void lookUpProducts(const std::vector<std::string>& identifiers, ProductAnswer answer) override;
    void presentPayment(const TransactionRecord& transaction, PaymentAnswer answer) override;
};

}  // namespace platform
