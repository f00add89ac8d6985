#pragma once
// The headless store: each launch gets one, and the test decides through HeadlessPaymentControls
// what it answers. It keeps the answers it has not given yet until the test gives them.
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_payment_controls.h"
#include "platform/store/store_backend.h"

namespace platform::headless {

struct HeldStoreAnswers {
    struct HeldProducts {
        std::vector<std::string> identifiers;
        ProductAnswer answer;
    };
    struct PendingPayment {
        std::string identifier;
        PaymentAnswer answer;
    };
    std::vector<HeldProducts> products;
    std::vector<PendingPayment> payments;  // oldest first
};

class HeadlessStore : public StoreBackend {
public:
    explicit HeadlessStore(std::shared_ptr<HeadlessPaymentControls> controls);

    bool canMakePayments() const override { return controls_->canMakePayments(); }
    void lookUpProducts(const std::vector<std::string>& identifiers, ProductAnswer answer) override;
    void presentPayment(const TransactionRecord& transaction, PaymentAnswer answer) override;
    // Kept pending for the test to answer; no scripted outcome is used up.
    void resumePayment(const TransactionRecord& transaction, PaymentAnswer answer) override;
    bool dropsApplicationUsername(bool restoredAfterRelaunch) const override;
    void transactionFinished(const PaymentTransaction& transaction) override;
    void queueMisused(std::string_view what) override;

private:
    void answerPayment(const std::string& identifier, PaymentAnswer answer, std::optional<PaymentOutcome> outcome);

    std::shared_ptr<HeadlessPaymentControls> controls_;
    std::shared_ptr<HeldStoreAnswers> held_ = std::make_shared<HeldStoreAnswers>();
};

}  // namespace platform::headless
