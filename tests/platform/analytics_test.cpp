// The analytics stand-in records what start-up told it and logs one line without the key.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/analytics.h"

namespace {

using platform::Analytics;

// The setLogEnabled call is recorded as its own call before Start. The stderr captured from
// start() holds exactly one line, and the app key does not appear in it.
TEST(Analytics, RecordsTheStartAndLogsOneLineWithoutTheKey) {
    Analytics analytics;
    analytics.setLogEnabled(false);
    analytics.sharedConfig().appKey = "5e545bb6feb18fc719be68b2";
    analytics.sharedConfig().scenarioType = 1;

    // Only start() is captured, so the line counted is the one it logs.
    testing::internal::CaptureStderr();
    analytics.start(analytics.sharedConfig());
    std::string logged = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(analytics.started());
    // Exactly two calls are recorded: setting the shared config's fields records nothing.
    ASSERT_EQ(analytics.calls().size(), 2u);
    EXPECT_EQ(analytics.calls()[0].kind, Analytics::Call::Kind::SetLogEnabled);
    EXPECT_FALSE(analytics.calls()[0].logEnabled);
    EXPECT_EQ(analytics.calls()[1].kind, Analytics::Call::Kind::Start);
    EXPECT_EQ(analytics.calls()[1].config.appKey, "5e545bb6feb18fc719be68b2");
    EXPECT_EQ(analytics.calls()[1].config.scenarioType, 1);

    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_EQ(logged.find("5e545bb6feb18fc719be68b2"), std::string::npos) << logged;
}

}  // namespace
