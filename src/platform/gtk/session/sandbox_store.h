#pragma once
// The desktop's store: a sandbox that sells the products of its catalogue and lets the player
// decide each payment on a purchase sheet over the client's window. One sheet at a time: payments
// presented while a sheet is open wait their turn, oldest first. A payment that an earlier launch
// left pending is shown again. Main thread only.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/dialogs/purchase_sheet.h"
#include "platform/runtime/run_loop.h"
#include "platform/store/store_backend.h"

typedef struct _GtkWindow GtkWindow;

namespace platform::gtk {

class SandboxStore : public StoreBackend {
public:
    // `runLoop` and `parent` (the client's window; may be null) outlive the store.
    SandboxStore(RunLoop& runLoop, std::vector<Product> catalogue, GtkWindow* parent);
    // An open sheet goes unanswered: its payment and the waiting ones stay pending in the queue
    // for the next launch.
    ~SandboxStore() override;
    SandboxStore(const SandboxStore&) = delete;
    SandboxStore& operator=(const SandboxStore&) = delete;

    bool canMakePayments() const override { return true; }
    // Answered in a run-loop task from the catalogue.
    void lookUpProducts(const std::vector<std::string>& identifiers, ProductAnswer answer) override;
    // The sheet comes up in a run-loop task, or after the sheets before it. A product the catalogue
    // does not sell fails as not available, without a sheet.
    void presentPayment(const TransactionRecord& transaction, PaymentAnswer answer) override;

    // The sheet on screen (it stays until its answer's task has run); nullptr when none.
    PurchaseSheet* openSheet() const { return sheet_.get(); }
    // Payments waiting for a sheet.
    std::size_t waitingPayments() const { return waiting_.size(); }

private:
    struct Waiting {
        Payment payment;
        PaymentAnswer answer;
    };

    void postShowNext();
    void showNext();
    void answerOpenSheet(bool confirmed);
    const Product* productFor(const std::string& identifier) const;

    RunLoop& runLoop_;
    std::vector<Product> catalogue_;
    GtkWindow* parent_;
    std::deque<Waiting> waiting_;
    std::unique_ptr<PurchaseSheet> sheet_;
    PaymentAnswer sheetAnswer_;
    // Lets posted tasks notice that the store is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::gtk
