#pragma once
// The whole client on the headless backend against the stand-in of the maker's servers: the stage
// of the flow tests. The launch exists from construction on, so that a stage can put stored state
// in place before startClient() starts the client and lets the game page's first load end.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/headless/headless_web_view.h"
#include "shell/tarnu_vc.h"
#include "support/client_launch.h"
#include "support/headless_stage.h"

namespace vorntest {

class ClientStage : public HeadlessStage<ClientLaunch> {
public:
    ClientLaunch& client() { return launch(); }
    tarnuVc& tarnu() { return launch().tarnu(); }

    // The client starts, the page's first load ends and the loop drains; the launch's network probe
    // has reached the stand-in by then.
    void startClient();
    // Drops the running client and its launch; with `startClient`, starts the client again and lets
    // the page load. Without, the launch runs with no client.
    void relaunch(bool startClient = true);

    // How many loads the game page was asked for, and the "Cookie" header of the latest.
    std::size_t loadCount();
    std::optional<std::string> lastCookieHeader();

protected:
    ClientStage();
};

}  // namespace vorntest
