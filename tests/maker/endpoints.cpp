#include "maker/endpoints.h"

#include "maker/account_endpoints.h"

namespace maker {

void registerStandardEndpoints(StandInServer& server) {
    registerProbeEndpoint(server);
    registerGamePageEndpoint(server);
    registerAccountEndpoints(server);
}

}  // namespace maker
