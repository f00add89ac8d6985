// The headless main loop: order, posting from other threads, timers on the virtual clock, and no
// re-entrancy.
#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_run_loop.h"

using platform::headless::HeadlessRunLoop;

namespace {

TEST(RunLoop, TasksRunInPostedOrderAndNeverInsidePost) {
    HeadlessRunLoop loop;
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) loop.post([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(loop.pendingTasks(), 3u);
    EXPECT_EQ(loop.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loop.drain(), 0u);
}

TEST(RunLoop, TaskPostedByATaskRunsAfterThoseAlreadyQueued) {
    HeadlessRunLoop loop;
    std::vector<std::string> ran;
    loop.post([&] {
        ran.push_back("a");
        loop.post([&] { ran.push_back("c"); });
        ran.push_back("a-end");  // the posted task did not run inside post()
    });
    loop.post([&] { ran.push_back("b"); });
    loop.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a-end", "b", "c"}));
}

TEST(RunLoop, PostsFromOtherThreadsRunOnTheMainThreadInEachThreadsOrder) {
    HeadlessRunLoop loop;
    constexpr int kThreads = 4, kPerThread = 200;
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
    EXPECT_TRUE(loop.runUntil([&] { return count == kThreads * kPerThread; }, 10));
    for (auto& w : workers) w.join();
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(workerIsMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
}

TEST(RunLoop, RunUntilWaitsInRealTimeForAWorkersResult) {
    HeadlessRunLoop loop;
    bool done = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loop.post([&] { done = true; });
    });
    EXPECT_TRUE(loop.runUntil([&] { return done; }, 10));
    worker.join();
    EXPECT_EQ(loop.now(), 0.0);
}

TEST(RunLoop, RunUntilGivesUpAfterTheTimeoutWithoutFiringTimersOrMovingTheClock) {
    HeadlessRunLoop loop;
    bool fired = false;
    loop.addTimer(0, false, [&] { fired = true; });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(fired);
    EXPECT_EQ(loop.now(), 0.0);
    loop.advance(0);  // a zero-delay timer fires at the next advance
    EXPECT_TRUE(fired);
}

TEST(RunLoop, TimersFireOnlyWhenTheClockReachesThem) {
    HeadlessRunLoop loop;
    int fired = 0;
    loop.addTimer(5, false, [&] { ++fired; });
    loop.drain();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(loop.advance(4.9), 0u);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(loop.nextTimerIn(), 0.1, 1e-9);
    EXPECT_EQ(loop.advance(0.1), 1u);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(loop.now(), 5.0);
    EXPECT_EQ(loop.activeTimers(), 0u);
    EXPECT_LT(loop.nextTimerIn(), 0);
}

TEST(RunLoop, TimersFireInTimeOrderWithTheClockAtTheirFireTime) {
    HeadlessRunLoop loop;
    struct Case {
        double delay;
        std::string name;
    };
    const std::vector<Case> cases = {{3, "c"}, {1, "a"}, {2, "b1"}, {2, "b2"}, {12, "late"}};
    std::vector<std::pair<std::string, double>> fired;
    for (const auto& c : cases) loop.addTimer(c.delay, false, [&, c] { fired.emplace_back(c.name, loop.now()); });
    EXPECT_EQ(loop.advance(10), 4u);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, double>>{{"a", 1}, {"b1", 2}, {"b2", 2}, {"c", 3}}));
    EXPECT_DOUBLE_EQ(loop.now(), 10.0);
    loop.advance(2);
    EXPECT_EQ(fired.back(), (std::pair<std::string, double>{"late", 12}));
}

TEST(RunLoop, QueuedTasksRunBeforeTimersAndTasksPostedByATimerRunBeforeTheNextTimer) {
    HeadlessRunLoop loop;
    std::vector<std::string> ran;
    loop.addTimer(1, false, [&] {
        ran.push_back("timer1");
        loop.post([&] { ran.push_back("posted-by-timer1"); });
    });
    loop.addTimer(2, false, [&] { ran.push_back("timer2"); });
    loop.post([&] { ran.push_back("queued"); });
    loop.advance(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"queued", "timer1", "posted-by-timer1", "timer2"}));
}

TEST(RunLoop, RepeatingTimerFiresEveryIntervalUntilCancelled) {
    HeadlessRunLoop loop;
    std::vector<double> at;
    platform::TimerId id = loop.addTimer(2, true, [&] { at.push_back(loop.now()); });
    EXPECT_EQ(loop.advance(7), 3u);
    EXPECT_EQ(at, (std::vector<double>{2, 4, 6}));
    loop.advance(1);  // 8
    EXPECT_EQ(at.size(), 4u);
    loop.cancelTimer(id);
    EXPECT_EQ(loop.advance(100), 0u);
    EXPECT_EQ(at.size(), 4u);
}

TEST(RunLoop, TimerCancelledFromATaskDoesNotFire) {
    HeadlessRunLoop loop;
    int repeats = 0, oneShot = 0;
    platform::TimerId repeating = 0;
    repeating = loop.addTimer(1, true, [&] {
        if (++repeats == 3) loop.cancelTimer(repeating);  // cancels itself while running
    });
    platform::TimerId later = loop.addTimer(2.5, false, [&] { ++oneShot; });
    loop.addTimer(2, false, [&] { loop.cancelTimer(later); });  // cancels another one that is due too
    loop.advance(10);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(oneShot, 0);
    EXPECT_EQ(loop.activeTimers(), 0u);
}

TEST(RunLoop, TimerAddedByATimerFiresInTheSameAdvanceWhenDue) {
    HeadlessRunLoop loop;
    std::vector<double> at;
    loop.addTimer(1, false, [&] {
        at.push_back(loop.now());
        loop.addTimer(1, false, [&] { at.push_back(loop.now()); });   // due at 2
        loop.addTimer(10, false, [&] { at.push_back(loop.now()); });  // due at 11
    });
    loop.advance(3);
    EXPECT_EQ(at, (std::vector<double>{1, 2}));
}

TEST(RunLoop, DrivingTheLoopFromInsideATaskIsRefused) {
    HeadlessRunLoop loop;
    int reentered = 0;
    std::vector<std::string> refused;
    loop.post([&] {
        for (auto& [name, drive] : std::vector<std::pair<std::string, std::function<void()>>>{
                 {"drain", [&] { loop.drain(); }},
                 {"advance", [&] { loop.advance(1); }},
                 {"runUntil", [&] { loop.runUntil([] { return true; }, 0); }}}) {
            try {
                drive();
                ++reentered;
            } catch (const std::logic_error&) {
                refused.push_back(name);
            }
        }
    });
    loop.post([&] { ++reentered; });  // runs after, at top level, not from inside the first task
    loop.drain();
    EXPECT_EQ(refused, (std::vector<std::string>{"drain", "advance", "runUntil"}));
    EXPECT_EQ(reentered, 1);
    // The loop is still usable after a task threw out of it.
    loop.post([] { throw std::runtime_error("task failed"); });
    EXPECT_THROW(loop.drain(), std::runtime_error);
    bool ran = false;
    loop.post([&] { ran = true; });
    loop.drain();
    EXPECT_TRUE(ran);
}

TEST(RunLoop, TimersAreMainThreadOnly) {
    HeadlessRunLoop loop;
    bool addRefused = false;
    std::thread([&] {
        try {
            loop.addTimer(1, false, [] {});
        } catch (const std::logic_error&) {
            addRefused = true;
        }
    }).join();
    EXPECT_TRUE(addRefused);
    EXPECT_EQ(loop.activeTimers(), 0u);
}

TEST(RunLoop, DestroyingTheLoopDropsUnrunTasksAndTimers) {
    auto sentinel = std::make_shared<int>(0);
    {
        HeadlessRunLoop loop;
        loop.post([sentinel] { ++*sentinel; });
        loop.addTimer(1, true, [sentinel] { ++*sentinel; });
        EXPECT_EQ(sentinel.use_count(), 3);
    }
    EXPECT_EQ(sentinel.use_count(), 1);
    EXPECT_EQ(*sentinel, 0);
}

}  // namespace
