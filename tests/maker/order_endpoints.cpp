#include "maker/order_endpoints.h"

#include "core/app_settings.h"
#include "maker/stand_in_server.h"

namespace maker {

const std::vector<std::pair<std::string, std::string>>& demoOrderCatalogue() {
    // A function-local static, built once on the first call and shared by every later caller.
    static const std::vector<std::pair<std::string, std::string>> catalogue = {
        {"1", "com.vorn.tarnu.gems60"},
        {"2", "com.vorn.tarnu.gems300"},
        {"3", "com.vorn.tarnu.monthcard"},
    };
    return catalogue;
}

std::shared_ptr<OrderServer> registerOrderEndpoints(StandInServer& server) {
    auto orders = std::make_shared<OrderServer>(AppSettings::Get().SigningKey);
    for (const auto& [page, appStore] : demoOrderCatalogue()) orders->addProduct(page, appStore);
    server.route(kProductLookupPath, orders, &OrderServer::productLookup);
    server.route(kAppleOrderPath, orders, &OrderServer::appleOrder);
    server.route(kVerifyReceiptPath, orders, &OrderServer::verifyReceipt);
    return orders;
}

}  // namespace maker
