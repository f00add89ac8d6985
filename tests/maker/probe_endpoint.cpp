#include "maker/endpoints.h"
#include "maker/stand_in_server.h"

namespace maker {

void registerProbeEndpoint(StandInServer& server) {
    // The client only asks whether an answer comes; the page itself does not matter.
    server.handle("/mobcent/app/web/index.php", [](const RecordedRequest&) {
        return Reply::html("<!DOCTYPE html><html><head><title>mobcent</title></head><body>ok</body></html>");
    });
}

}  // namespace maker
