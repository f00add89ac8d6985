/*
 * Times the first frame when the environment variable read at construction is set. The constructor
 * and prepared() take monotonic timestamps. presented() then hooks the window's frame clock, so
 * the next after-paint logs how long preparation took and how much time passed from prepared() to
 * the end of that paint.
 */
#include "platform/gtk/first_frame_trace.h"

#include <cstdlib>
#include <string>

#include <gtk/gtk.h>

#include "platform/log.h"

namespace platform::gtk {

namespace {

// Microseconds as fractional milliseconds: 2500 becomes "2.500000".
std::string milliseconds(long long microseconds) { return std::to_string(microseconds / 1000.0); }

struct Pending {
    long long prepareTime, presentedAt;
    gulong handler;
};

void onAfterPaint(GdkFrameClock* clock, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    log("first frame: views prepared in " + milliseconds(pending->prepareTime) + " ms, present to end of frame " +
        milliseconds(g_get_monotonic_time() - pending->presentedAt) + " ms");
    // Disconnecting runs the closure's destroy notify, which frees the Pending, so each trace logs
    // at most once.
    g_signal_handler_disconnect(clock, pending->handler);
}

}  // namespace

FirstFrameTrace::FirstFrameTrace() : on_(std::getenv("VORN_TRACE_FIRST_FRAME") != nullptr) {
    if (on_) start_ = g_get_monotonic_time();
}

void FirstFrameTrace::prepared() {
    if (on_) prepared_ = g_get_monotonic_time();
}

void FirstFrameTrace::presented(GtkWidget* window) {
    GdkFrameClock* clock = on_ ? gtk_widget_get_frame_clock(window) : nullptr;
    if (!clock) return;
    // Both figures are fixed now, from the prepared_ and start_ stamps; presentedAt is prepared_.
    auto* pending = new Pending{prepared_ - start_, prepared_, 0};
    pending->handler = g_signal_connect_data(clock, "after-paint", G_CALLBACK(onAfterPaint), pending,
                                             [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); },
                                             GConnectFlags(0));
}

}  // namespace platform::gtk
