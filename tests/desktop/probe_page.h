#pragma once
// The pages the desktop web-view tests serve from the stand-in: under the cookie domain, on a
// server of their own with only the pages a test serves, each able to post to the "probe" handler.
#include <string>

#include "maker/stand_in_server.h"

namespace desktoptest {

// A stand-in with only the pages a test serves.
inline maker::StandInOptions probePageServerOptions() {
    return {.certificate = {VORN_TEST_SERVER_CERT, VORN_TEST_SERVER_KEY}, .standardEndpoints = false};
}

// The game page's origin on `server`, under the cookie domain.
inline std::string probePageOrigin(const maker::StandInServer& server) {
    return "http://www.vorn.localhost:" + std::to_string(server.httpPort());
}

// A page whose `script` can post(b) to the "probe" handler, and runs when it loads.
inline std::string probePageHtml(const std::string& script) {
    return "<!doctype html><html><head><meta charset='utf-8'><title>game</title></head>"
           "<body><script>function post(b){window.webkit.messageHandlers.probe."
           "postMessage(b);}\n" +
           script + "</script></body></html>";
}

}  // namespace desktoptest
