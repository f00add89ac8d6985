// The main loop on GLib's default context beyond the run loop contract (tests/contract): a task may
// drop the loop it runs on, which the headless loop does not allow.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gtk/session/glib_run_loop.h"

using platform::gtk::GlibRunLoop;

namespace {

TEST(GlibRunLoop, DroppingTheLoopInsideATaskDropsTheTasksNotYetRun) {
    auto loop = std::make_unique<GlibRunLoop>();
    std::vector<int> ran;
    loop->post([&] {
        ran.push_back(1);
        loop.reset();
    });
    loop->post([&] { ran.push_back(2); });
    GlibRunLoop driver;  // another loop on the same context drives it
    bool end = false;
    driver.addTimer(0.05, false, [&] { end = true; });
    EXPECT_TRUE(driver.runUntil([&] { return end; }, 30));
    EXPECT_EQ(ran, std::vector<int>{1});
}

}  // namespace
