// The run loop's contract, run for each backend that instantiates RunLoopContract.
#include "contract/run_loop_contract.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace contract {
namespace {

// Upper bound on each runUntil or runTimersUntil wait below; a passing test returns as soon as its
// predicate holds, so the bound only matters when a case fails.
constexpr double kRunLoopWait = 30;  // seconds; generous for a loaded machine

TEST_P(RunLoopContract, TasksRunInOrderNeverInsidePostAndLaterPostsAfterThoseQueued) {
    auto loop = GetParam().make();
    std::vector<std::string> ran;
    loop->post([&] {
        ran.push_back("a");
        // Posted while "a" runs, after "b" is already queued, so the expected order a, a-end, b, c
        // shows both that post() does not run it at once and that a later post goes behind the
        // tasks already waiting.
        loop->post([&] { ran.push_back("c"); });
        ran.push_back("a-end");  // the posted task did not run inside post()
    });
    loop->post([&] { ran.push_back("b"); });
    // Both post() calls have returned and nothing has run, so posting only queues; the tasks first
    // run inside runUntil.
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(loop->runUntil([&] { return ran.size() == 4; }, kRunLoopWait));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a-end", "b", "c"}));
}

TEST_P(RunLoopContract, PostsFromOtherThreadsRunOnTheMainThreadInEachThreadsOrder) {
    auto loop = GetParam().make();
    constexpr int kThreads = 4, kPerThread = 300;
    std::vector<std::vector<int>> seen(kThreads);
    // count, seen and allOnMain are plain, not atomic: only the posted tasks touch them, and the
    // contract has those run on the main thread; workerIsMain is written by the workers, so it is
    // atomic.
    int count = 0;
    bool allOnMain = true;
    std::atomic<bool> workerIsMain{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            if (loop->isMainThread()) workerIsMain = true;
            for (int i = 0; i < kPerThread; ++i)
                loop->post([&, t, i] {
                    allOnMain = allOnMain && loop->isMainThread();
                    seen[static_cast<std::size_t>(t)].push_back(i);
                    ++count;
                });
        });
    // Waits for all 4 × 300 = 1200 tasks; the workers are joined only afterwards, so the loop is
    // running their tasks while they may still be posting.
    EXPECT_TRUE(loop->runUntil([&] { return count == kThreads * kPerThread; }, kRunLoopWait));
    for (auto& w : workers) w.join();
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(workerIsMain);
    for (const auto& s : seen) {
        // ASSERT rather than EXPECT, so the loop below never indexes past a short vector.
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
}

TEST_P(RunLoopContract, RunUntilWaitsInRealTimeForAWorkersResult) {
    auto loop = GetParam().make();
    const double before = loop->now();
    bool done = false;
    std::thread worker([&] {
        // The result only comes after 50 ms, so runUntil must keep waiting in wall time rather
        // than give up when its queue is empty.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loop->post([&] { done = true; });
    });
    EXPECT_TRUE(loop->runUntil([&] { return done; }, kRunLoopWait));
    worker.join();
    // With a virtual clock now() must not have moved at all; with the real one it must have moved
    // by at least the worker's 0.05 s sleep.
    if (GetParam().virtualClock)
        EXPECT_EQ(loop->now(), before) << "the virtual clock stands still while runUntil waits";
    else EXPECT_GE(loop->now() - before, 0.05);
}

TEST_P(RunLoopContract, RunUntilGivesUpAtItsTimeOut) {
    auto loop = GetParam().make();
    bool fired = false;
    // Due at once, so whether it fires shows whether runUntil handles due timers on this backend.
    loop->addTimer(0, false, [&] { fired = true; });
    const double before = loop->now();
    auto start = std::chrono::steady_clock::now();
    // The predicate is never true, so the only way out is the 0.1 s time-out, which must report
    // false.
    EXPECT_FALSE(loop->runUntil([] { return false; }, 0.1));
    // Measured with steady_clock rather than now(), because both backends must spend the full 0.1
    // s of real time even when their own clock stands still.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    if (GetParam().virtualClock) {
        EXPECT_FALSE(fired) << "runUntil fires no timer on the virtual clock";
        EXPECT_EQ(loop->now(), before);
    } else {
        EXPECT_TRUE(fired);
        EXPECT_GT(loop->now(), before);
    }
}

TEST_P(RunLoopContract, TimersFireUntilCancelledAndACancelledTimerNeverFires) {
    auto loop = GetParam().make();
    int once = 0, repeated = 0, cancelled = 0;
    loop->addTimer(0.001, false, [&] { ++once; });
    platform::TimerId never = loop->addTimer(0.001, false, [&] { ++cancelled; });
    loop->cancelTimer(never);
    platform::TimerId repeating = 0;
    // repeating is captured by reference and is assigned when addTimer returns, before any firing,
    // so the task sees its own id and cancels it on its third run.
    repeating = loop->addTimer(0.001, true, [&] {
        if (++repeated == 3) loop->cancelTimer(repeating);  // cancelled from its own task
    });
    // runTimersUntil, not runUntil: on the virtual clock only the backend's helper moves time far
    // enough for timers to fire.
    EXPECT_TRUE(GetParam().runTimersUntil(
        *loop, [&] { return once == 1 && repeated == 3; }, kRunLoopWait));
    // Later timers get their turn; nothing fires again.
    bool end = false;
    // At 0.05 s this comes due 50 intervals of 0.001 s later, which gives a cancelled or one-shot
    // timer room to fire again and show in the counts below.
    loop->addTimer(0.05, false, [&] { end = true; });
    EXPECT_TRUE(GetParam().runTimersUntil(
        *loop, [&] { return end; }, kRunLoopWait));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(cancelled, 0);
}

TEST_P(RunLoopContract, DestroyingTheLoopDropsUnrunTasksAndTimers) {
    auto sentinel = std::make_shared<int>(0);
    {
        auto loop = GetParam().make();
        loop->post([sentinel] { ++*sentinel; });
        loop->addTimer(1, true, [sentinel] { ++*sentinel; });
        // Three owners: the local pointer, the queued task's copy and the timer's copy.
        EXPECT_EQ(sentinel.use_count(), 3);
    }
    // Back to one owner: destroying the loop destroyed both closures, and the value 0 shows that
    // neither ran.
    EXPECT_EQ(sentinel.use_count(), 1);
    EXPECT_EQ(*sentinel, 0);
}

}  // namespace
}  // namespace contract
