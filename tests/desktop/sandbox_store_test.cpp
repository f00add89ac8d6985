// The desktop's sandbox store: the purchase sheets over the window, one at a time, each answering
// its own payment; a sheet left open comes back in the next launch; product lookups answer later.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "desktop_stage.h"
#include "platform/gtk/session/desktop_session.h"
#include "platform/gtk/session/sandbox_store.h"

namespace {

using platform::Payment;
using platform::Product;
using platform::TransactionState;

// The sheet shows the second field as its title and "<fourth> <fifth>" as its price. The first
// field is the identifier the sheets are matched by.
const Product kGems{"gems60", "60 宝石", "60 颗宝石", "6", "CNY"};
const Product kMonthCard{"monthcard", "月卡", "", "30", "CNY"};

// What the queue's observers heard last of each transaction.
struct LastStates : platform::TransactionObserver {
    // The state and error from the most recent update of one transaction.
    struct Seen {
        TransactionState state;
        std::optional<platform::StoreError> error;
    };
    // Keyed by transaction identifier. Each update overwrites the entry, so only the last state is
    // kept.
    std::map<std::string, Seen> seen;
    void updatedTransactions(platform::PaymentQueue&, const platform::Transactions& transactions) override {
        for (const auto& transaction : transactions)
            seen[transaction->transactionIdentifier()] = {transaction->transactionState(), transaction->error()};
    }
};

class SandboxStoreTest : public desktoptest::SessionStage {
protected:
    // Without this, `states` would be destroyed before the base's session and its queue, which
    // still holds the raw observer pointer.
    ~SandboxStoreTest() override { session.reset(); }  // the observer outlives the queue

    // Each launch has a new queue, so a new observer is made and added each time.
    void launch() {
        platform::gtk::DesktopOptions options = desktopOptions();
        options.storeProducts = std::vector<Product>{kGems, kMonthCard};
        session = std::make_unique<platform::gtk::DesktopSession>(std::move(options), "store test");
        session->present();
        states = std::make_unique<LastStates>();
        queue().addTransactionObserver(states.get());
    }
    // The old session ends first, which closes its sheet. The new one is built from the same
    // desktopOptions(), so it finds the payment the old one left open.
    void relaunch() {
        session.reset();
        launch();
    }

    platform::PaymentQueue& queue() { return session->context().paymentQueue(); }
    // A reference dynamic_cast throws std::bad_cast if the queue's store is not the sandbox store.
    platform::gtk::SandboxStore& store() { return dynamic_cast<platform::gtk::SandboxStore&>(queue().store()); }

    // The transaction of a payment just added.
    std::string buy(const Product& product) {
        // Relies on addPayment appending its transaction before returning.
        queue().addPayment(Payment::forProduct(product));
        return queue().transactions().back()->transactionIdentifier();
    }
    // Waits for the sheet of `product` (a closing sheet does not count).
    platform::gtk::PurchaseSheet* sheetFor(const Product& product) {
        // A sheet of the same product that is still closing is invisible and is skipped. The
        // wait's result is ignored; the check below decides.
        waitFor([&] {
            auto* sheet = store().openSheet();
            return sheet && sheet->productIdentifier() == product.productIdentifier &&
                   gtk_widget_get_visible(sheet->window());
        });
        auto* sheet = store().openSheet();
        // Null when no sheet of `product` appeared before the wait ran out.
        return sheet && sheet->productIdentifier() == product.productIdentifier ? sheet : nullptr;
    }
    bool waitForState(const std::string& transaction, TransactionState state) {
        // count() comes first so that operator[] never inserts an entry for a transaction not yet
        // heard of.
        return waitFor([&] { return states->seen.count(transaction) && states->seen[transaction].state == state; });
    }

    std::unique_ptr<LastStates> states;
};

TEST_F(SandboxStoreTest, SheetsComeOneAtATimeAndEachAnswersItsOwnPayment) {
    launch();
    const std::string first = buy(kGems);
    const std::string second = buy(kMonthCard);
    const std::string third = buy(kGems);

    platform::gtk::PurchaseSheet* sheet = sheetFor(kGems);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleText(), "60 宝石");
    EXPECT_EQ(sheet->priceText(), "6 CNY");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(sheet->window())));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(sheet->window())), GTK_WINDOW(session->window().window()));
    // Only the first payment has a sheet; the second and third wait.
    EXPECT_EQ(store().waitingPayments(), 2u) << "the later payments wait behind the open sheet";

    gtk_widget_activate(sheet->confirmButton());
    ASSERT_TRUE(waitForState(first, TransactionState::Purchased));

    sheet = sheetFor(kMonthCard);
    ASSERT_TRUE(sheet) << "the next payment's sheet follows";
    EXPECT_EQ(sheet->priceText(), "30 CNY");
    // While its sheet is open, the second payment stays Purchasing.
    EXPECT_EQ(states->seen[second].state, TransactionState::Purchasing);
    gtk_widget_activate(sheet->cancelButton());
    ASSERT_TRUE(waitForState(second, TransactionState::Failed));
    EXPECT_EQ(states->seen[second].error->code, platform::store_error::kPaymentCancelled);

    // Closing the sheet's window is a cancel too.
    sheet = sheetFor(kGems);
    ASSERT_TRUE(sheet);
    gtk_window_close(GTK_WINDOW(sheet->window()));
    ASSERT_TRUE(waitForState(third, TransactionState::Failed));
    EXPECT_EQ(states->seen[third].error->code, platform::store_error::kPaymentCancelled);
    // Once the third payment is answered, nothing is queued, so no sheet remains.
    EXPECT_TRUE(waitFor([&] { return !store().openSheet(); }));
    EXPECT_EQ(states->seen[first].state, TransactionState::Purchased) << "a later answer touches no earlier payment";
}

TEST_F(SandboxStoreTest, APaymentLeftOnAnOpenSheetIsShownAgainInTheNextLaunch) {
    launch();
    const std::string transaction = buy(kMonthCard);
    platform::gtk::PurchaseSheet* sheet = sheetFor(kMonthCard);
    ASSERT_TRUE(sheet);
    gpointer oldWindow = sheet->window();
    // The weak pointer becomes null once the old sheet's window is finalized.
    g_object_add_weak_pointer(G_OBJECT(oldWindow), &oldWindow);

    relaunch();  // the sheet goes unanswered with its launch
    EXPECT_EQ(oldWindow, nullptr) << "the old launch's sheet is gone";
    sheet = sheetFor(kMonthCard);
    ASSERT_TRUE(sheet);
    // Only the unanswered payment is restored, not a duplicate of it.
    ASSERT_EQ(queue().transactions().size(), 1u);
    EXPECT_EQ(queue().transactions()[0]->transactionIdentifier(), transaction);
    gtk_widget_activate(sheet->confirmButton());
    EXPECT_TRUE(waitForState(transaction, TransactionState::Purchased));
}

TEST_F(SandboxStoreTest, ProductsAreLookedUpLaterAndAPaymentForAnUnsoldProductFailsWithoutASheet) {
    launch();
    std::optional<platform::ProductsResult> answer;
    store().lookUpProducts({"gems60", "unknown"}, [&](platform::ProductsResult result) { answer = std::move(result); });
    // The reply is delivered later, never from within lookUpProducts itself.
    EXPECT_FALSE(answer) << "never inside the call";
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    const auto* response = std::get_if<platform::ProductsResponse>(&*answer);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->products, std::vector<Product>{kGems});
    EXPECT_EQ(response->invalidProductIdentifiers, std::vector<std::string>{"unknown"});

    // "unknown" is not among the launch's storeProducts, so the payment fails without a sheet
    // being opened.
    const std::string unsold = buy({"unknown", "?", "", "1", "CNY"});
    ASSERT_TRUE(waitForState(unsold, TransactionState::Failed));
    EXPECT_EQ(states->seen[unsold].error->code, platform::store_error::kProductNotAvailable);
    EXPECT_FALSE(store().openSheet());
}

}  // namespace
