// The reachability monitor's contract, run for each backend that instantiates ReachabilityContract.
#include "contract/reachability_contract.h"

#include <vector>

namespace contract {
namespace {

TEST_P(ReachabilityContract, AChangeReachesStartedMonitorsOnTheMainLoop) {
    auto stage = GetParam().make();
    auto watched = stage->monitor("www.example.com");
    auto other = stage->monitor("other.example.com");
    std::vector<std::string> heard;
    // The callback must run on the loop's main thread and be handed the very monitor that was
    // started.
    ASSERT_TRUE(watched->start([&](platform::Reachability& r) {
        EXPECT_TRUE(stage->loop().isMainThread());
        EXPECT_EQ(&r, watched.get());
        heard.push_back(r.host());
    }));
    ASSERT_TRUE(other->start([&](platform::Reachability& r) { heard.push_back(r.host()); }));

    stage->change("www.example.com");
    // Only a backend that posts its own reports must have reported nothing by the time change()
    // returns.
    if (GetParam().reportsLater) {
        EXPECT_TRUE(heard.empty()) << "not inside what caused it";
    }
    // Runs the loop until every report from the change has been made.
    stage->settle();
    std::vector<std::string> expected = {"www.example.com"};
    // A backend that watches the whole network also tells the other monitor; the expected order
    // puts the watched monitor's report first.
    if (!GetParam().perHost) expected.push_back("other.example.com");  // the network as a whole changed
    EXPECT_EQ(heard, expected);
}

TEST_P(ReachabilityContract, AMonitorDestroyedBeforeTheReportRunsIsNotCalled) {
    auto stage = GetParam().make();
    int calls = 0;
    auto monitor = stage->monitor("www.example.com");
    ASSERT_TRUE(monitor->start([&](platform::Reachability&) { ++calls; }));
    stage->change("www.example.com");
    // Destroyed after the change but before settle runs its report, so the callback must never
    // fire.
    monitor.reset();
    stage->settle();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace contract
