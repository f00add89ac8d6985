#include "flow/purchase_stage.h"

#include <gtest/gtest.h>

#include "core/config.h"
#include "pay/pay_order_journal.h"
#include "platform/launch/launch_context.h"
#include "support/stand_in.h"

namespace flowtest {

PurchaseStage::PurchaseStage()
    : server_(vorntest::standInOptions()),
      orders_(maker::registerOrderEndpoints(server_)),
      client_({.connectTo = server_.connectTo()}) {
    payments().setCatalogue({{.productIdentifier = kGems, .price = "6", .currencyCode = "CNY"},
                             {.productIdentifier = "com.vorn.tarnu.gems300", .price = "30", .currencyCode = "CNY"}});
    logIn(kPlayerA);
    startClient();
}

PurchaseStage::~PurchaseStage() = default;

void PurchaseStage::logIn(const std::string& syninfo) {
    platform::UserDefaults& defaults = client_.context().userDefaults();
    defaults.set("sns_auth", "auth-" + syninfo.substr(0, 8));
    defaults.set("sns_syninfo", syninfo);
    defaults.set("cookie", "1");
}

void PurchaseStage::startClient() {
    client_.start();
    pageLoaded();
}

void PurchaseStage::relaunch(bool startClient) {
    client_.relaunch(false);
    if (startClient) this->startClient();
}

void PurchaseStage::pageLoaded() {
    client_.page().finishNavigation();
    client_.drain();
    // The launch's probe reached the stand-in.
    EXPECT_TRUE(Config::Instance().isNetworkRunning());
}

nlohmann::json PurchaseStage::pagePayInfo() {
    return {{"productid", "1"}, {"paytype", "apple"}, {"serverid", "7"},
            {"gameid", "117"},  {"goodid", "60"},     {"ext", "sample"}};
}

void PurchaseStage::postPay(const nlohmann::json& payInfo) {
    EXPECT_TRUE(client_.page().postMessage("iosPay", payInfo));
    client_.drain();
}

std::vector<std::string> PurchaseStage::unfinished() {
    std::vector<std::string> ids;
    for (const auto& transaction : client_.context().paymentQueue().transactions())
        ids.push_back(transaction->transactionIdentifier());
    return ids;
}

std::size_t PurchaseStage::orderCopies() {
    const std::optional<nlohmann::json> copies =
        client_.context().userDefaults().object(pay::PayOrderJournal::kDefaultsKey);
    return copies && copies->is_array() ? copies->size() : 0;
}

}  // namespace flowtest
