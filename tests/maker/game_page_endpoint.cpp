#include <string>

#include "maker/endpoints.h"
#include "maker/sample_page.h"
#include "maker/stand_in_server.h"

namespace maker {

void registerGamePageEndpoint(StandInServer& server) {
    server.handle("/server/tarnu-1.html",
                  [](const RecordedRequest&) { return Reply::html(std::string(samplePage())); });
    // The sample page tells here what it received; the request log is what matters.
    server.handle("/server/page-report", [](const RecordedRequest&) { return Reply::text("ok"); });
    // After the logout the page goes back to the game page, as the maker's logout does.
    server.handle("/Public/logout", [](const RecordedRequest&) {
        Reply reply = Reply::text("logged out", 302);
        reply.header("Location", "/server/tarnu-1.html");
        return reply;
    });
}

}  // namespace maker
