// The network probe against the loopback stand-in over real HTTPS.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/config.h"
#include "maker/stand_in_server.h"
#include "support/headless_launch.h"
#include "support/stand_in.h"

namespace {

const char* const kProbePath = "/mobcent/app/web/index.php";

TEST(ConfigProbe, AnyAnswerSetsTheNetworkFlag) {
    maker::StandInServer server(vorntest::standInOptions());
    vorntest::HeadlessLaunch app({.connectTo = server.connectTo()});
    Config& config = Config::Instance();

    const int statuses[] = {200, 302, 404, 500, 503};
    for (int status : statuses) {
        SCOPED_TRACE(status);
        server.handle(kProbePath,
                      [status](const maker::RecordedRequest&) { return maker::Reply::text("probe", status); });
        config.setIsNetworkRunning(false);
        config.updateInterfaceWithReachability(nullptr);
        EXPECT_TRUE(config.isNetworkRunning());
    }

    std::vector<maker::RecordedRequest> probes = server.requestsTo(kProbePath);
    ASSERT_EQ(probes.size(), std::size(statuses));
    EXPECT_EQ(probes[0].scheme, "https");
    EXPECT_EQ(probes[0].method, "GET");
    EXPECT_EQ(probes[0].host.substr(0, probes[0].host.find(':')), "probe.vorn.localhost");
    EXPECT_EQ(probes[0].header("Cache-Control"), "no-cache");
}

TEST(ConfigProbe, AnswerWhoseBodyNeverEndsSetsTheNetworkFlag) {
    maker::StandInServer server(vorntest::standInOptions());
    vorntest::HeadlessLaunch app({.connectTo = server.connectTo()});
    Config& config = Config::Instance();
    for (const maker::Fault fault : {maker::Fault::TrickleBody, maker::Fault::EndlessBody}) {
        server.setFault(kProbePath, fault);
        config.setIsNetworkRunning(false);
        config.updateInterfaceWithReachability(nullptr);
        EXPECT_TRUE(config.isNetworkRunning()) << (fault == maker::Fault::TrickleBody ? "trickle" : "endless");
    }
}

TEST(ConfigProbe, NoAnswerClearsTheNetworkFlag) {
    struct Case {
        const char* label;
        maker::StandInOptions options;
        maker::Fault fault;
        bool refused;
    };
    const Case cases[] = {
        {"connection dropped", vorntest::standInOptions(), maker::Fault::DropConnection, false},
        {"certificate of an untrusted CA", vorntest::untrustedStandInOptions(), maker::Fault::None, false},
        {"connection refused", vorntest::standInOptions(), maker::Fault::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto server = std::make_unique<maker::StandInServer>(c.options);
        server->setFault(kProbePath, c.fault);
        std::vector<std::string> connectTo = server->connectTo();
        if (c.refused) server.reset();  // nothing listens on its ports any more

        vorntest::HeadlessLaunch app({.connectTo = connectTo});
        Config& config = Config::Instance();
        config.setIsNetworkRunning(true);
        config.updateInterfaceWithReachability(nullptr);
        EXPECT_FALSE(config.isNetworkRunning());
        if (server && c.fault == maker::Fault::None) {
            EXPECT_TRUE(server->requestsTo(kProbePath).empty()) << "a request got past the TLS handshake";
        }
    }
}

TEST(ConfigProbe, StartsWatchingAtLaunchAndProbesAgainOnEachChange) {
    maker::StandInServer server(vorntest::standInOptions());
    vorntest::HeadlessLaunch app({.connectTo = server.connectTo()});
    const std::string& watched = AppSettings::Get().ReachabilityHost;
    Config& config = Config::Instance();

    // The flag is settled before the launch goes on: no run-loop task is needed for it.
    config.isExistenceNetwork();
    EXPECT_TRUE(config.isNetworkRunning());
    ASSERT_NE(config.hostReachability(), nullptr);
    EXPECT_EQ(config.hostReachability()->host(), watched);
    EXPECT_EQ(app.controls().reachabilityMonitors(watched, /*startedOnly=*/true), 1u);
    EXPECT_EQ(server.requestsTo(kProbePath).size(), 1u);

    // Only the probe decides: a change report while the probe page cannot be had clears the flag,
    // the next one sets it again.
    server.setFault(kProbePath, maker::Fault::DropConnection);
    ASSERT_EQ(app.controls().fireReachabilityChange(watched), 1u);
    EXPECT_TRUE(config.isNetworkRunning()) << "probed before the run loop delivered the change";
    app.runLoop().drain();
    EXPECT_FALSE(config.isNetworkRunning());

    server.setFault(kProbePath, maker::Fault::None);
    app.controls().fireReachabilityChange(watched);
    app.runLoop().drain();
    EXPECT_TRUE(config.isNetworkRunning());
    EXPECT_EQ(server.requestsTo(kProbePath).size(), 3u);
}

}  // namespace
