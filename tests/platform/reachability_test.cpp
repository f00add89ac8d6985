// Headless reachability beyond the reachability contract (tests/contract): the launch's controls
// count the monitors of a host and fire its changes, the host compared without case.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_launch.h"

using vorntest::HeadlessLaunch;

namespace {

TEST(Reachability, TheControlsCountMonitorsAndFireChangesByHostWithoutCase) {
    HeadlessLaunch app;
    auto watched = app.context().makeReachability("www.example.com");
    auto other = app.context().makeReachability("other.example.com");
    auto notStarted = app.context().makeReachability("www.example.com");
    std::vector<std::string> heard;
    ASSERT_TRUE(watched->start([&](platform::Reachability& r) { heard.push_back(r.host()); }));
    other->start([&](platform::Reachability& r) { heard.push_back(r.host()); });
    EXPECT_EQ(app.controls().reachabilityMonitors("www.example.com"), 2u);
    EXPECT_EQ(app.controls().reachabilityMonitors("www.example.com", true), 1u);

    EXPECT_EQ(app.controls().fireReachabilityChange("WWW.Example.com"), 1u);
    app.runLoop().drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"www.example.com"}));
    EXPECT_EQ(app.controls().fireReachabilityChange("nobody.example.com"), 0u);

    // A monitor destroyed with a report on its way is no longer counted; the report finds nobody.
    app.controls().fireReachabilityChange("www.example.com");
    watched.reset();
    notStarted.reset();
    EXPECT_EQ(app.controls().reachabilityMonitors("www.example.com"), 0u);
    app.runLoop().drain();
    EXPECT_EQ(heard.size(), 1u);
}

TEST(Reachability, MonitorsEndWithTheLaunch) {
    HeadlessLaunch app;
    auto monitor = app.context().makeReachability("www.example.com");
    monitor->start([](platform::Reachability&) {});
    monitor.reset();
    app.relaunch();
    EXPECT_EQ(app.controls().reachabilityMonitors("www.example.com"), 0u);
}

}  // namespace
