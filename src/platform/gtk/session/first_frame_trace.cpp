#include "platform/gtk/session/first_frame_trace.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtk/gtk.h>

#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {

std::string milliseconds(long long microseconds) { return std::to_string(microseconds / 1000.0); }

long long threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct Pending {
    long long prepareTime, prepareCpu, presentedAt, presentedCpu;
    gulong handler;
};

void onAfterPaint(GdkFrameClock* clock, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    log("first frame: views prepared in " + milliseconds(pending->prepareTime) + " ms (" +
        milliseconds(pending->prepareCpu) + " ms CPU), present to end of frame " +
        milliseconds(g_get_monotonic_time() - pending->presentedAt) + " ms (" +
        milliseconds(threadCpuMicros() - pending->presentedCpu) + " ms CPU)");
    g_signal_handler_disconnect(clock, pending->handler);
}

}  // namespace

FirstFrameTrace::FirstFrameTrace() : on_(std::getenv("VORN_TRACE_FIRST_FRAME") != nullptr) {
    if (!on_) return;
    start_ = g_get_monotonic_time();
    startCpu_ = threadCpuMicros();
}

void FirstFrameTrace::prepared() {
    if (!on_) return;
    prepared_ = g_get_monotonic_time();
    preparedCpu_ = threadCpuMicros();
}

void FirstFrameTrace::presented(GtkWidget* window) {
    GdkFrameClock* clock = on_ ? gtk_widget_get_frame_clock(window) : nullptr;
    if (!clock) return;
    auto* pending = new Pending{prepared_ - start_, preparedCpu_ - startCpu_, prepared_, preparedCpu_, 0};
    pending->handler = g_signal_connect_data(
        clock, "after-paint", G_CALLBACK(onAfterPaint), pending,
        [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); }, GConnectFlags(0));
}

}  // namespace platform::gtk
