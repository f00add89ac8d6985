// The main loop on GLib's default context: order, posting from other threads, timers, and no
// re-entrancy.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gtk/session/glib_run_loop.h"

using platform::gtk::GlibRunLoop;

namespace {

TEST(GlibRunLoop, TasksRunInOrderNeverInsidePostAndLaterPostsAfterThoseQueued) {
    GlibRunLoop loop;
    std::vector<std::string> ran;
    loop.post([&] {
        ran.push_back("a");
        loop.post([&] { ran.push_back("c"); });
        ran.push_back("a-end");
    });
    loop.post([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(loop.runUntil([&] { return ran.size() == 4; }, 10));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a-end", "b", "c"}));
}

TEST(GlibRunLoop, PostsFromOtherThreadsRunOnTheMainThreadInEachThreadsOrder) {
    GlibRunLoop loop;
    constexpr int kThreads = 4, kPerThread = 300;
    std::vector<std::vector<int>> seen(kThreads);
    int count = 0;
    bool allOnMain = true;
    std::atomic<bool> workerIsMain{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            if (loop.isMainThread()) workerIsMain = true;
            for (int i = 0; i < kPerThread; ++i)
                loop.post([&, t, i] {
                    allOnMain = allOnMain && loop.isMainThread();
                    seen[static_cast<std::size_t>(t)].push_back(i);
                    ++count;
                });
        });
    EXPECT_TRUE(loop.runUntil([&] { return count == kThreads * kPerThread; }, 30));
    for (auto& w : workers) w.join();
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(workerIsMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
}

TEST(GlibRunLoop, TimersFireUntilCancelledAndACancelledTimerNeverFires) {
    GlibRunLoop loop;
    int once = 0, repeated = 0, cancelled = 0;
    loop.addTimer(0.001, false, [&] { ++once; });
    platform::TimerId never = loop.addTimer(0.001, false, [&] { ++cancelled; });
    loop.cancelTimer(never);
    platform::TimerId repeating = 0;
    repeating = loop.addTimer(0.001, true, [&] {
        if (++repeated == 3) loop.cancelTimer(repeating);  // cancelled from its own task
    });
    EXPECT_TRUE(loop.runUntil([&] { return once == 1 && repeated == 3; }, 30));
    // Later tasks get their turn; nothing fires again.
    bool end = false;
    loop.addTimer(0.05, false, [&] { end = true; });
    EXPECT_TRUE(loop.runUntil([&] { return end; }, 30));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(cancelled, 0);
}

TEST(GlibRunLoop, RunUntilGivesUpAtItsTimeOutAndTheClockMovesForward) {
    GlibRunLoop loop;
    double before = loop.now();
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
    EXPECT_GT(loop.now(), before);
}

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
