#include "platform/gtk/render/loop_turn_watch.h"

#include <glib.h>

namespace platform::gtk {

namespace {

// Below every other priority in use (idle work is G_PRIORITY_DEFAULT_IDLE), and its own, so that
// nothing else runs in the same turn after the call.
constexpr int kWatchPriority = G_PRIORITY_LOW + 1;

struct WatchSource {
    GSource source;
    std::function<void()>* afterTurn;
    bool calledLastTurn;
};

// Each turn of the loop prepares every source. A turn that follows the watch's own call ran
// nothing else (nothing else shares its priority), so it needs no call; after any other turn,
// the watch is ready, and its call comes once nothing of higher priority is.
gboolean prepareWatch(GSource* source, gint* timeout) {
    auto* watch = reinterpret_cast<WatchSource*>(source);
    *timeout = -1;
    if (watch->calledLastTurn) {
        watch->calledLastTurn = false;
        return FALSE;
    }
    return TRUE;
}

gboolean dispatchWatch(GSource* source, GSourceFunc, gpointer) {
    auto* watch = reinterpret_cast<WatchSource*>(source);
    watch->calledLastTurn = true;
    (*watch->afterTurn)();
    return G_SOURCE_CONTINUE;
}

void finalizeWatch(GSource* source) { delete reinterpret_cast<WatchSource*>(source)->afterTurn; }

GSourceFuncs watchFuncs = {prepareWatch, nullptr, dispatchWatch, finalizeWatch, nullptr, nullptr};

}  // namespace

LoopTurnWatch::LoopTurnWatch(std::function<void()> afterTurn) {
    source_ = g_source_new(&watchFuncs, sizeof(WatchSource));
    auto* watch = reinterpret_cast<WatchSource*>(source_);
    watch->afterTurn = new std::function<void()>(std::move(afterTurn));
    watch->calledLastTurn = false;
    g_source_set_priority(source_, kWatchPriority);
    g_source_set_name(source_, "view tree watch");
    GMainContext* context = g_main_context_ref_thread_default();
    g_source_attach(source_, context);
    g_main_context_unref(context);
}

LoopTurnWatch::~LoopTurnWatch() {
    g_source_destroy(source_);
    g_source_unref(source_);
}

}  // namespace platform::gtk
