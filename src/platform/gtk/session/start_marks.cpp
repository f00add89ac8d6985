#include "platform/gtk/session/start_marks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <gtk/gtk.h>

namespace platform::gtk {

namespace {

void onAfterPaint(GdkFrameClock* clock, gpointer) {
    startMark("first-frame");
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(onAfterPaint), nullptr);
}

// The frame clock exists once the window is realized; the first paint after mapping is the
// first frame that reaches the screen.
void onMap(GtkWidget* window, gpointer) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onMap), nullptr);
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(window))
        g_signal_connect(clock, "after-paint", G_CALLBACK(onAfterPaint), nullptr);
}

}  // namespace

bool startMarksEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("VORN_START_MARKS");
        return value && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void startMark(const char* name) {
    if (!startMarksEnabled()) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long micros = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    std::printf("start-mark %s %lld\n", name, micros);
    std::fflush(stdout);
}

void markFirstFrame(GtkWidget* window) {
    if (startMarksEnabled()) g_signal_connect(window, "map", G_CALLBACK(onMap), nullptr);
}

}  // namespace platform::gtk
