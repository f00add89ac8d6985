// The countdown button on the virtual clock: its title second by second, the end, a restart while
// counting, starts with no seconds to count, and the tap handler.
#include "core/vorn_count_down_button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_window.h"
#include "support/view_queries.h"

namespace {

// Puts a new countdown button, titled 获取验证码, into a test window whose run loop is a virtual clock,
// and records what the callbacks are asked for.
struct CountDownStage {
    vorntest::TestWindow stage;
    std::shared_ptr<VornCountDownButton> button = VornCountDownButton::make();
    std::vector<std::int32_t> changes;   // seconds the change callback was asked for
    std::vector<std::int32_t> finishes;  // totals the finish callback was asked for

    CountDownStage() {
        button->setFrame(platform::Rect(10, 10, 120, 40));
        button->setTitle("获取验证码");
        stage.rootView().addSubview(button);
    }

    // The strings the callbacks return become the button's titles. The finish callback also
    // enables the button again, which the tests that disable it rely on.
    void installCallbacks() {
        button->didChange([this](VornCountDownButton&, std::int32_t second) {
            changes.push_back(second);
            return std::to_string(second) + "秒后再获取";
        });
        button->didFinished([this](VornCountDownButton& b, std::int32_t total) {
            finishes.push_back(total);
            b.setEnabled(true);
            return std::string("重新获取");
        });
    }

    // The title after each of the next `seconds` seconds.
    std::vector<std::string> titlesOver(int seconds) {
        std::vector<std::string> titles;
        for (int i = 0; i < seconds; ++i) {
            // Each step advances the clock by one second, one tick of the countdown; (none) would
            // mark a title left unset.
            stage.runLoop().advance(1);
            titles.push_back(button->title().value_or("(none)"));
        }
        return titles;
    }

    // Counts the run loop's active timers, to show that an end or a restart leaves no extra timer
    // ticking.
    std::size_t timers() { return stage.runLoop().activeTimers(); }
};

// Counts down and is inclusive at both ends, so (59, 1, "秒") gives 59 titles, from 59秒 to 1秒.
std::vector<std::string> countingTitles(int from, int to, const std::string& suffix) {
    std::vector<std::string> titles;
    for (int s = from; s >= to; --s) titles.push_back(std::to_string(s) + suffix);
    return titles;
}

TEST(VornCountDownButton, SixtySecondsCountDownWithTheCallbacksAndEndWithTheFinalTitle) {
    CountDownStage s;
    s.button->setEnabled(false);
    s.button->startWithSecond(60);
    s.installCallbacks();  // after the start, the way the registration panel does it
    EXPECT_EQ(s.button->title(), "获取验证码") << "the first tick sets the first new title";

    std::vector<std::string> expected = countingTitles(59, 1, "秒后再获取");
    expected.push_back("重新获取");
    // Sixty ticks give 59 change titles, for 59 down to 1, then the finish title on the 60th; the
    // change callback never sees 60 or 0.
    EXPECT_EQ(s.titlesOver(60), expected);

    std::vector<std::int32_t> seconds;
    for (int i = 59; i >= 1; --i) seconds.push_back(i);
    EXPECT_EQ(s.changes, seconds);
    EXPECT_EQ(s.finishes, (std::vector<std::int32_t>{60}));
    EXPECT_TRUE(s.button->enabled());
    EXPECT_FALSE(s.button->counting());
    EXPECT_EQ(s.button->second(), 60) << "ready for the next start";
    EXPECT_EQ(s.button->totalSecond(), 60);
    EXPECT_EQ(s.timers(), 0u);

    // stop on an idle button neither calls the finish callback again nor changes the title.
    s.button->stop();  // idle: nothing happens
    s.stage.runLoop().advance(10);
    EXPECT_EQ(s.finishes.size(), 1u);
    EXPECT_EQ(s.button->title(), "重新获取");
}

// Without callbacks, the button titles itself N秒 while counting and 重新获取 at the end.
TEST(VornCountDownButton, WithoutCallbacksTheTitlesAreSecondsAndThenRetry) {
    CountDownStage s;
    s.button->startWithSecond(60);
    std::vector<std::string> expected = countingTitles(59, 1, "秒");
    expected.push_back("重新获取");
    EXPECT_EQ(s.titlesOver(60), expected);
}

// With one second, the first tick is also the last: there is no change call and one finish with
// total 1.
TEST(VornCountDownButton, OneSecondEndsAtTheFirstTickWithoutAChange) {
    CountDownStage s;
    s.installCallbacks();
    s.button->startWithSecond(1);
    EXPECT_EQ(s.titlesOver(1), (std::vector<std::string>{"重新获取"}));
    EXPECT_TRUE(s.changes.empty());
    EXPECT_EQ(s.finishes, (std::vector<std::int32_t>{1}));
}

TEST(VornCountDownButton, AStartWhileCountingReplacesTheRunningCountdown) {
    CountDownStage s;
    s.installCallbacks();
    s.button->startWithSecond(60);
    s.stage.runLoop().advance(10);
    // Ten ticks into 60 seconds leave 50.
    EXPECT_EQ(s.button->title(), "50秒后再获取");

    // Restarting with 5 replaces the running countdown: its 60 is never reported to the finish
    // callback, and nothing more fires in the 120 seconds after.
    s.button->startWithSecond(5);
    EXPECT_EQ(s.timers(), 1u) << "only one timer ticks";
    EXPECT_EQ(s.titlesOver(5),
              (std::vector<std::string>{"4秒后再获取", "3秒后再获取", "2秒后再获取", "1秒后再获取", "重新获取"}));
    EXPECT_EQ(s.finishes, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(s.button->second(), 5);

    s.stage.runLoop().advance(120);
    EXPECT_EQ(s.button->title(), "重新获取");
    EXPECT_EQ(s.finishes.size(), 1u);
    EXPECT_EQ(s.timers(), 0u);

    // And a later countdown starts from its own length again.
    s.button->startWithSecond(3);
    EXPECT_EQ(s.titlesOver(3), (std::vector<std::string>{"2秒后再获取", "1秒后再获取", "重新获取"}));
}

TEST(VornCountDownButton, NoSecondsToCountEndsOnTheNextTurnWithTheCallbacksInstalledAfterTheStart) {
    for (std::int32_t seconds : {0, -1, -60}) {
        SCOPED_TRACE(seconds);
        CountDownStage s;
        s.button->setEnabled(false);
        // Zero and negative lengths are finished on the next run-loop turn rather than inside
        // startWithSecond, which is why callbacks installed just after the start still run. The
        // finish callback receives the given length unchanged.
        s.button->startWithSecond(seconds);
        s.installCallbacks();

        s.stage.runLoop().advance(0);
        EXPECT_EQ(s.button->title(), "重新获取");
        EXPECT_TRUE(s.button->enabled()) << "the finish callback gives the button back";
        EXPECT_TRUE(s.changes.empty());
        EXPECT_EQ(s.finishes, (std::vector<std::int32_t>{seconds}));
        EXPECT_FALSE(s.button->counting());
        EXPECT_EQ(s.timers(), 0u);

        s.stage.runLoop().advance(5);
        EXPECT_TRUE(s.changes.empty()) << "never counts below zero";
        EXPECT_EQ(s.finishes.size(), 1u);
    }
}

TEST(VornCountDownButton, TheCountdownGoesOnAfterTheOwnerLetsGoOfTheButton) {
    CountDownStage s;
    std::weak_ptr<VornCountDownButton> weak = s.button;
    // The running timer keeps the button alive after its owner and its superview let go of it,
    // until the countdown ends.
    s.button->startWithSecond(3);
    s.button->removeFromSuperview();
    s.button.reset();

    s.stage.runLoop().advance(2);
    ASSERT_FALSE(weak.expired());
    // Two of three seconds gone leave 1, and with no callbacks the title is 1秒.
    EXPECT_EQ(weak.lock()->title(), "1秒");
    s.stage.runLoop().advance(1);
    EXPECT_TRUE(weak.expired()) << "the ended timer lets go of the button";
}

TEST(VornCountDownButton, ATapWithNoHandlerStoredDoesNothing) {
    CountDownStage s;
    // An empty handler is stored, so the tap must neither call anything nor start a countdown, and
    // no timer appears.
    s.button->addToucheHandler({});
    ASSERT_TRUE(vorntest::tap(*s.button));
    EXPECT_EQ(s.button->title(), "获取验证码");
    EXPECT_EQ(s.timers(), 0u);
}

// The owner's action runs before the button's tap action and replaces the handler during the first
// tap. That same tap already runs the new handler with tag 42, so first is never called.
TEST(VornCountDownButton, TapsRunTheHandlerStoredAtTheTimeOfTheTapOnce) {
    CountDownStage s;
    std::vector<std::string> calls;
    s.button->setTag(42);
    // The owner's own action comes first and installs a new handler during the first tap.
    s.button->addTarget(
        &calls, "own:",
        [&](platform::Control&) {
            calls.push_back("own");
            if (calls.size() == 1)
                s.button->addToucheHandler(
                    [&](VornCountDownButton&, long tag) { calls.push_back("second " + std::to_string(tag)); });
        },
        platform::ControlEvent::TouchUpInside);
    s.button->addToucheHandler([&](VornCountDownButton&, long) { calls.push_back("first"); });
    EXPECT_EQ(s.button->actionCount(platform::ControlEvent::TouchUpInside), 2u);

    ASSERT_TRUE(vorntest::tap(*s.button));
    ASSERT_TRUE(vorntest::tap(*s.button));
    EXPECT_EQ(calls, (std::vector<std::string>{"own", "second 42", "own", "second 42"}));
    // Calling addToucheHandler again replaces the stored handler without registering a second tap
    // action.
    EXPECT_EQ(s.button->actionCount(platform::ControlEvent::TouchUpInside), 2u) << "the tap action is registered once";
}

}  // namespace
