#pragma once
// The purchase's endpoints on the stand-in: the maker's "/Mobileapp/tarnuProductid" and
// "/Mobileapp/appleOrder", and the sandbox receipt service's "/verifyReceipt" (on the profile's
// ReceiptVerifyUrl host). registerStandardEndpoints registers them with the demo catalogue; a test
// that wants to switch answers or look at the credits registers them again and keeps what this
// returns. Garbled answers and no answer at all are the server's faults (StandInServer::setFault).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maker/order_server.h"

namespace maker {

class StandInServer;

inline constexpr const char* kProductLookupPath = "/Mobileapp/tarnuProductid";
inline constexpr const char* kAppleOrderPath = "/Mobileapp/appleOrder";
inline constexpr const char* kVerifyReceiptPath = "/verifyReceipt";

// The demo run's products: the page's product id and the App Store product identifier.
const std::vector<std::pair<std::string, std::string>>& demoOrderCatalogue();

// With the profile's signing key and the demo catalogue. The handlers share the returned state.
std::shared_ptr<OrderServer> registerOrderEndpoints(StandInServer& server);

}  // namespace maker
