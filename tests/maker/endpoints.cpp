#include "maker/endpoints.h"

namespace maker {

void registerStandardEndpoints(StandInServer& server) {
    registerProbeEndpoint(server);
    registerGamePageEndpoint(server);
}

}  // namespace maker
