// A purchase in the desktop window: "iosPay" from the game page, the sandbox store's sheet, and
// the order report the stand-in's order server credits.
#include <memory>

#include <gtk/gtk.h>

#include "client_fixture.h"
#include "maker/order_endpoints.h"
#include "platform/gtk/session/sandbox_store.h"

using namespace desktoptest;

namespace {

class ClientPurchase : public ClientTest {
protected:
    // The dynamic_cast throws std::bad_cast if the payment queue's store is not the GTK sandbox
    // store, so a wrong store fails the test.
    platform::gtk::SandboxStore& store() {
        return dynamic_cast<platform::gtk::SandboxStore&>(context().paymentQueue().store());
    }

    // Set up while the fixture is constructed, so the order endpoints exist before the test body
    // starts the client.
    std::shared_ptr<maker::OrderServer> orders = maker::registerOrderEndpoints(server());
};

TEST_F(ClientPurchase, IosPayIsConfirmedOnTheSandboxSheetAndTheOrderServerCreditsIt) {
    storeFromEarlierLaunch(kStoredLogin);
    start();
    ASSERT_TRUE(waitForReports("load"));

    runInPage("post('iosPay', samplePay)");
    ASSERT_TRUE(waitFor([&] { return store().openSheet() != nullptr; })) << "no purchase sheet came up";
    platform::gtk::PurchaseSheet& sheet = *store().openSheet();
    EXPECT_EQ(sheet.productIdentifier(), "com.vorn.tarnu.gems60");
    EXPECT_EQ(sheet.titleText(), "60 宝石");
    EXPECT_EQ(sheet.priceText(), "6 CNY");
    // Checked while the sheet is still open, before the confirm button is activated.
    EXPECT_TRUE(orders->credits().empty()) << "nothing is credited before the player confirms";

    gtk_widget_activate(sheet.confirmButton());
    // The wait needs both a credit and an empty transaction list, so it ends only once the order
    // is credited and its transaction has left the queue.
    ASSERT_TRUE(waitFor([&] { return !orders->credits().empty() && context().paymentQueue().transactions().empty(); }))
        << "the order was not credited, or its transaction not finished";
    const auto credits = orders->credits();
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].productId, "com.vorn.tarnu.gems60");
    EXPECT_EQ(credits[0].buyer, "s1");
    EXPECT_EQ(credits[0].amount, "6");
    EXPECT_EQ(credits[0].gameId, "117");
    EXPECT_EQ(credits[0].serverId, "7");
    EXPECT_EQ(credits[0].goodId, "60");
    // Exactly one request to the order path shows the report went out once, and no sheet stays
    // open afterwards.
    EXPECT_EQ(server().requestsTo(maker::kAppleOrderPath).size(), 1u);
    EXPECT_FALSE(store().openSheet());
}

}  // namespace
