// Headless reachability: the test fires a change, started monitors of that host hear of it on the
// run loop, and a monitor gone before the report runs is not called.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_launch.h"

using vorntest::HeadlessLaunch;

namespace {

TEST(Reachability, AChangeReachesStartedMonitorsOfTheHostOnTheRunLoop) {
    HeadlessLaunch app;
    auto watched = app.context().makeReachability("www.example.com");
    auto other = app.context().makeReachability("other.example.com");
    auto notStarted = app.context().makeReachability("www.example.com");
    std::vector<std::string> heard;
    ASSERT_TRUE(watched->start([&](platform::Reachability& r) {
        EXPECT_TRUE(app.runLoop().isMainThread());
        EXPECT_EQ(&r, watched.get());
        heard.push_back(r.host());
    }));
    other->start([&](platform::Reachability& r) { heard.push_back(r.host()); });
    EXPECT_EQ(app.controls().reachabilityMonitors("www.example.com"), 2u);
    EXPECT_EQ(app.controls().reachabilityMonitors("www.example.com", true), 1u);

    EXPECT_EQ(app.controls().fireReachabilityChange("WWW.Example.com"), 1u);
    EXPECT_TRUE(heard.empty());  // not inside the trigger
    app.runLoop().drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"www.example.com"}));

    EXPECT_EQ(app.controls().fireReachabilityChange("nobody.example.com"), 0u);
}

TEST(Reachability, AMonitorDestroyedBeforeTheReportRunsIsNotCalled) {
    HeadlessLaunch app;
    int calls = 0;
    auto monitor = app.context().makeReachability("www.example.com");
    monitor->start([&](platform::Reachability&) { ++calls; });
    app.controls().fireReachabilityChange("www.example.com");
    monitor.reset();
    EXPECT_EQ(app.controls().reachabilityMonitors("www.example.com"), 0u);
    app.runLoop().drain();
    EXPECT_EQ(calls, 0);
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
