// The network probe against the loopback stand-in over real HTTPS.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/config.h"
#include "maker/stand_in_server.h"
#include "support/headless_launch.h"
#include "support/loopback_proxy.h"
#include "support/stand_in.h"

namespace {

const char* const kProbePath = "/mobcent/app/web/index.php";

// The proxy of a player's machine as curl finds it: https_proxy set, and no host exempted from it
// (no_proxy, NO_PROXY cleared). All three are put back as they were when the object goes.
class HttpsProxyEnvironment {
public:
    explicit HttpsProxyEnvironment(const std::string& proxyUrl) {
        setenv("https_proxy", proxyUrl.c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
    }
    ~HttpsProxyEnvironment() {
        for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    HttpsProxyEnvironment(const HttpsProxyEnvironment&) = delete;
    HttpsProxyEnvironment& operator=(const HttpsProxyEnvironment&) = delete;

private:
    static std::pair<const char*, std::optional<std::string>> current(const char* name) {
        const char* value = std::getenv(name);
        return {name, value ? std::optional<std::string>(value) : std::nullopt};
    }

    const std::vector<std::pair<const char*, std::optional<std::string>>> saved_ = {
        current("https_proxy"), current("no_proxy"), current("NO_PROXY")};
};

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

// Behind a proxy only the probe host's own answer counts: the proxy's reply to CONNECT, whether a
// refusal or a tunnel that closes at once, is no answer of the probe page.
TEST(ConfigProbe, ThroughAProxyOnlyTheProbeHostsAnswerSetsTheNetworkFlag) {
    using Answer = vorntest::LoopbackProxy::ConnectAnswer;
    struct Case {
        const char* label;
        Answer answer;
        int refuseStatus;
        bool networkRunning;
    };
    const Case cases[] = {
        {"proxy refuses with 502", Answer::Refuse, 502, false},
        {"proxy refuses with 403", Answer::Refuse, 403, false},
        {"proxy opens the tunnel, then closes it", Answer::AcceptThenClose, 502, false},
        {"tunnel to the probe host", Answer::Tunnel, 502, true},
    };
    maker::StandInServer server(vorntest::standInOptions());
    // No connect-to entries: the probe host is reached through the proxy's tunnel or not at all.
    vorntest::HeadlessLaunch app;
    Config& config = Config::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearRequests();
        vorntest::LoopbackProxy proxy(
            {.connect = c.answer, .tunnelPort = server.httpsPort(), .refuseStatus = c.refuseStatus});
        const HttpsProxyEnvironment environment(proxy.url());

        config.setIsNetworkRunning(!c.networkRunning);
        config.updateInterfaceWithReachability(nullptr);
        EXPECT_EQ(config.isNetworkRunning(), c.networkRunning);
        EXPECT_EQ(proxy.connectTargets(), std::vector<std::string>{"probe.vorn.localhost:443"});
        EXPECT_EQ(server.requestsTo(kProbePath).size(), c.networkRunning ? 1u : 0u);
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
