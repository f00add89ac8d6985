// The headless main loop beyond the run loop contract (tests/contract): its test controls, timers
// on the virtual clock, and no re-entrancy.
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_run_loop.h"

using platform::headless::HeadlessRunLoop;

namespace {

TEST(RunLoop, DrainRunsTheQueuedTasksInOrderAndCountsThem) {
    HeadlessRunLoop loop;
    std::vector<int> ran;
    // post only queues the tasks; none runs until drain.
    for (int i = 1; i <= 3; ++i) loop.post([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(loop.pendingTasks(), 3u);
    // drain runs the queue first in, first out and returns how many tasks ran; a second drain
    // finds nothing and returns 0.
    EXPECT_EQ(loop.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loop.drain(), 0u);
}

TEST(RunLoop, AZeroDelayTimerFiresAtTheNextAdvanceEvenOfNoTime) {
    HeadlessRunLoop loop;
    bool fired = false;
    loop.addTimer(0, false, [&] { fired = true; });
    // A zero-delay timer is already due, but drain runs only queued tasks; the timer fires only at
    // the advance(0) that follows.
    loop.drain();
    EXPECT_FALSE(fired);
    loop.advance(0);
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
    // After 4.9 of the 5 seconds, nextTimerIn reports the remaining 0.1.
    EXPECT_NEAR(loop.nextTimerIn(), 0.1, 1e-9);
    // advance returns how many timers fired during it.
    EXPECT_EQ(loop.advance(0.1), 1u);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(loop.now(), 5.0);
    EXPECT_EQ(loop.activeTimers(), 0u);
    // With no timer left, nextTimerIn is negative.
    EXPECT_LT(loop.nextTimerIn(), 0);
}

TEST(RunLoop, TimersFireInTimeOrderWithTheClockAtTheirFireTime) {
    HeadlessRunLoop loop;
    struct Case {
        double delay;
        std::string name;
    };
    // The delays are out of order and two tie at 2. Timers fire sorted by due time, and tied ones
    // fire in the order they were added (b1 before b2).
    const std::vector<Case> cases = {{3, "c"}, {1, "a"}, {2, "b1"}, {2, "b2"}, {12, "late"}};
    std::vector<std::pair<std::string, double>> fired;
    for (const auto& c : cases) loop.addTimer(c.delay, false, [&, c] { fired.emplace_back(c.name, loop.now()); });
    // advance(10) fires the four timers due by 10 and leaves "late", due at 12. Inside each
    // callback, now() equals that timer's due time, and the clock ends at 10.
    EXPECT_EQ(loop.advance(10), 4u);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, double>>{{"a", 1}, {"b1", 2}, {"b2", 2}, {"c", 3}}));
    EXPECT_DOUBLE_EQ(loop.now(), 10.0);
    // The clock continues from 10, so advancing by 2 reaches "late" exactly at 12.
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
    // The queued task runs first; a task posted by timer1 runs before timer2 fires.
    loop.advance(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"queued", "timer1", "posted-by-timer1", "timer2"}));
}

TEST(RunLoop, RepeatingTimerFiresEveryIntervalUntilCancelled) {
    HeadlessRunLoop loop;
    std::vector<double> at;
    platform::TimerId id = loop.addTimer(2, true, [&] { at.push_back(loop.now()); });
    // Repeating every 2 from time 0, the timer fires at 2, 4 and 6 within 7; the next firing is at
    // 8.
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
        // The id is captured by reference so the callback sees the value assigned after addTimer
        // returns; the third firing, at time 3, cancels the timer itself.
        if (++repeats == 3) loop.cancelTimer(repeating);  // cancels itself while running
    });
    platform::TimerId later = loop.addTimer(2.5, false, [&] { ++oneShot; });
    // The timer at 2 cancels the one due at 2.5 within the same advance, so that one never fires.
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
        // Added at time 1, a delay of 1 makes it due at 2, which advance(3) still reaches; the
        // delay of 10 makes it due at 11, which advance(3) does not reach.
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
        // Each way of driving the loop from inside a task throws logic_error, and reentered grows
        // only if the call returns normally.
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
    // An exception thrown by a task propagates out of drain, yet tasks posted later still run.
    EXPECT_THROW(loop.drain(), std::runtime_error);
    bool ran = false;
    loop.post([&] { ran = true; });
    loop.drain();
    EXPECT_TRUE(ran);
}

TEST(RunLoop, TimersAreMainThreadOnly) {
    HeadlessRunLoop loop;
    bool addRefused = false;
    // addTimer from another thread throws logic_error and adds no timer.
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

}  // namespace
