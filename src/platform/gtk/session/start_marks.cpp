/*
 * Prints timed start-up marks when VORN_START_MARKS is exactly "1", and calls a function after a
 * window's first painted frame. afterFirstFrame waits for the window's map signal if it is not
 * mapped yet, then hooks the frame clock's after-paint signal. Each waiting call lives in a heap
 * FirstFrameWait that the handler's destroy notify deletes when the handler is disconnected.
 */
#include "platform/gtk/session/start_marks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <gtk/gtk.h>

namespace platform::gtk {

namespace {

// A call waiting for a signal, and the handler to disconnect once it came.
struct FirstFrameWait {
    std::function<void()> then;
    gulong handler = 0;
};

void forgetFirstFrameWait(gpointer data, GClosure*) { delete static_cast<FirstFrameWait*>(data); }

void onFirstFramePainted(GdkFrameClock* clock, gpointer data) {
    auto* wait = static_cast<FirstFrameWait*>(data);
    wait->then();
    // Disconnecting runs forgetFirstFrameWait, which deletes `wait`, so nothing may touch it
    // afterwards.
    g_signal_handler_disconnect(clock, wait->handler);
}

// The frame clock exists once the window is realized; the first paint after mapping is the
// first frame that reaches the screen.
void callAfterNextPaint(GtkWidget* window, std::function<void()> then) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(window);
    // Without a frame clock the callback is dropped and never called.
    if (!clock) return;
    auto* wait = new FirstFrameWait{std::move(then)};
    wait->handler = g_signal_connect_data(clock, "after-paint", G_CALLBACK(onFirstFramePainted), wait,
                                          forgetFirstFrameWait, GConnectFlags(0));
}

void onFirstMap(GtkWidget* window, gpointer data) {
    auto* wait = static_cast<FirstFrameWait*>(data);
    // Moved out first because the disconnect below deletes `wait` through its destroy notify.
    std::function<void()> then = std::move(wait->then);
    g_signal_handler_disconnect(window, wait->handler);
    callAfterNextPaint(window, std::move(then));
}

}  // namespace

bool startMarksEnabled() {
    // Read once per process; any value other than exactly "1" leaves marks off.
    static const bool enabled = [] {
        const char* value = std::getenv("VORN_START_MARKS");
        return value && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void startMark(const char* name) {
    if (!startMarksEnabled()) return;
    std::printf("start-mark %s %lld\n", name, clockMicros());
    // Flushed so a process reading the pipe sees each mark when it is made, not when the buffer
    // fills.
    std::fflush(stdout);
}

void markFirstFrame(GtkWidget* window) {
    if (startMarksEnabled()) afterFirstFrame(window, [] { startMark("first-frame"); });
}

void afterFirstFrame(GtkWidget* window, std::function<void()> then) {
    if (gtk_widget_get_mapped(window)) {
        callAfterNextPaint(window, std::move(then));
        return;
    }
    auto* wait = new FirstFrameWait{std::move(then)};
    wait->handler =
        g_signal_connect_data(window, "map", G_CALLBACK(onFirstMap), wait, forgetFirstFrameWait, GConnectFlags(0));
}

long long clockMicros(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // Example: 2 s and 500000 ns give 2 * 1000000 + 500 = 2000500 microseconds.
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace platform::gtk
