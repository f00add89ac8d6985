// The watch that follows the main loop's work: one call after each burst, none while the loop sleeps.
#include <functional>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/gtk/render/loop_turn_watch.h"

using platform::gtk::LoopTurnWatch;

namespace {

// A source of `context` that runs `run` once, after `milliseconds` (or as soon as the loop is free).
void addTask(GMainContext* context, int priority, std::function<void()> run, unsigned milliseconds = 0) {
    GSource* source = milliseconds ? g_timeout_source_new(milliseconds) : g_idle_source_new();
    g_source_set_priority(source, priority);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(run)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, context);
    g_source_unref(source);
}

// A loop of its own, away from whatever the other tests left on the process's default context.
class LoopTurnWatchTest : public ::testing::Test {
protected:
    LoopTurnWatchTest() { g_main_context_push_thread_default(context); }
    ~LoopTurnWatchTest() override {
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }
    GMainContext* context = g_main_context_new();
};

TEST_F(LoopTurnWatchTest, ComesOnceAfterABurstOfWorkAndLeavesAnIdleLoopAsleep) {
    std::vector<std::string> ran;
    LoopTurnWatch watch([&] { ran.push_back("watch"); });
    auto note = [&ran](const char* what) { return [&ran, what] { ran.push_back(what); }; };
    addTask(context, G_PRIORITY_DEFAULT, note("task"));
    addTask(context, G_PRIORITY_DEFAULT, note("task"));
    addTask(context, G_PRIORITY_HIGH, note("urgent"));
    addTask(context, G_PRIORITY_DEFAULT_IDLE, note("idle"));
    for (int turn = 0; turn < 100 && (ran.empty() || ran.back() != "watch"); ++turn)
        g_main_context_iteration(context, FALSE);
    EXPECT_EQ(ran, (std::vector<std::string>{"urgent", "task", "task", "idle", "watch"}));

    // A timer 200 ms away: the loop sleeps until it fires, then the watch follows it once.
    ran.clear();
    bool fired = false;
    addTask(
        context, G_PRIORITY_DEFAULT, [&fired] { fired = true; }, 200);
    int turns = 0;
    while (!fired) {
        g_main_context_iteration(context, TRUE);
        ++turns;
    }
    EXPECT_EQ(turns, 1) << "the loop woke before the timer with nothing to do";
    g_main_context_iteration(context, TRUE);
    EXPECT_EQ(ran, (std::vector<std::string>{"watch"}));
}

}  // namespace
