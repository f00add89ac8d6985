#include "support/client_stage.h"

#include <gtest/gtest.h>

#include "core/config.h"
#include "support/cookie_header.h"
#include "support/stand_in.h"

namespace vorntest {

ClientStage::ClientStage() : HeadlessStage(standInOptions()) {}

void ClientStage::startClient() {
    client().start();
    client().page().finishNavigation();
    drain();
    // The launch's probe reached the stand-in.
    EXPECT_TRUE(Config::Instance().isNetworkRunning());
}

void ClientStage::relaunch(bool startClient) {
    // The client is started here rather than by ClientLaunch, so that the page load ends and the
    // probe check runs.
    client().relaunch(false);
    if (startClient) this->startClient();
}

std::size_t ClientStage::loadCount() { return client().page().loads().size(); }

std::optional<std::string> ClientStage::lastCookieHeader() {
    const auto& loads = client().page().loads();
    return loads.empty() ? std::nullopt : cookieHeader(loads.back());
}

}  // namespace vorntest
