// The watch that follows the main loop's work: one call after each burst, none while the loop sleeps.
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/gtk/loop_turn_watch.h"

using platform::gtk::LoopTurnWatch;

namespace {

void addTask(int priority, std::vector<std::string>& ran, const char* name) {
    struct Task {
        std::vector<std::string>* ran;
        const char* name;
    };
    g_idle_add_full(
        priority,
        [](gpointer data) {
            auto* task = static_cast<Task*>(data);
            task->ran->push_back(task->name);
            return G_SOURCE_REMOVE;
        },
        new Task{&ran, name}, [](gpointer data) { delete static_cast<Task*>(data); });
}

TEST(LoopTurnWatch, ComesOnceAfterABurstOfWorkAndLeavesAnIdleLoopAsleep) {
    GMainContext* context = g_main_context_default();
    while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
    std::vector<std::string> ran;
    LoopTurnWatch watch([&] { ran.push_back("watch"); });
    addTask(G_PRIORITY_DEFAULT, ran, "task");
    addTask(G_PRIORITY_DEFAULT, ran, "task");
    addTask(G_PRIORITY_HIGH, ran, "urgent");
    addTask(G_PRIORITY_DEFAULT_IDLE, ran, "idle");
    for (int turn = 0; turn < 100 && (ran.empty() || ran.back() != "watch"); ++turn)
        g_main_context_iteration(context, FALSE);
    EXPECT_EQ(ran, (std::vector<std::string>{"urgent", "task", "task", "idle", "watch"}));

    // A timer 200 ms away: the loop sleeps until it fires, then the watch follows it once.
    ran.clear();
    bool fired = false;
    g_timeout_add(
        200,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &fired);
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
