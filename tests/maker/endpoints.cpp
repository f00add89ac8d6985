#include "maker/endpoints.h"

#include "maker/account_endpoints.h"
#include "maker/order_endpoints.h"
#include "maker/wechat_token_endpoint.h"

namespace maker {

void registerStandardEndpoints(StandInServer& server) {
    registerProbeEndpoint(server);
    registerGamePageEndpoint(server);
    registerImageEndpoints(server);
    registerHostilePages(server);
    // Its returned handles are not kept here.
    registerAccountEndpoints(server);
    registerWeChatTokenEndpoint(server);
    registerOrderEndpoints(server);
}

}  // namespace maker
