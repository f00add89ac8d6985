/*
 * Sets up and drives the purchase stage. The constructor wires the order endpoints onto the
 * server, loads the gem catalogue, writes player A's login into the user defaults and only then
 * starts the client. Payments are posted from the page and drained. Leftover order copies are
 * counted from the order journal's defaults entry.
 */
#include "flow/purchase_stage.h"

#include <gtest/gtest.h>

#include "pay/pay_order_journal.h"
#include "platform/launch/launch_context.h"

namespace flowtest {

PurchaseStage::PurchaseStage() : orders_(maker::registerOrderEndpoints(server())) {
    payments().setCatalogue(vorntest::kGemCatalogue);
    logIn(kPlayerA);
    startClient();
}

void PurchaseStage::logIn(const std::string& syninfo) {
    platform::UserDefaults& defaults = context().userDefaults();
    // The auth value keeps only the first 8 characters of the syninfo; a shorter syninfo is taken
    // whole.
    defaults.set("sns_auth", "auth-" + syninfo.substr(0, 8));
    defaults.set("sns_syninfo", syninfo);
    defaults.set("cookie", "1");
}

nlohmann::json PurchaseStage::pagePayInfo() {
    return {{"productid", "1"}, {"paytype", "apple"}, {"serverid", "7"},
            {"gameid", "117"},  {"goodid", "60"},     {"ext", "sample"}};
}

void PurchaseStage::postPay(const nlohmann::json& payInfo) {
    EXPECT_TRUE(client().page().postMessage("iosPay", payInfo));
    drain();
}

std::size_t PurchaseStage::orderCopies() {
    const std::optional<nlohmann::json> copies = context().userDefaults().object(pay::PayOrderJournal::kDefaultsKey);
    // A missing entry, or one that is not a JSON array, counts as zero copies.
    return copies && copies->is_array() ? copies->size() : 0;
}

}  // namespace flowtest
