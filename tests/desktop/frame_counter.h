/*
 * Counts the paints of a widget's frame clock by listening to its "after-paint" signal for as long
 * as the object lives.
 */
#pragma once
// Counts the frames GTK paints of a widget's window, whoever asked for them.
#include <cstdint>

#include <gtk/gtk.h>

namespace desktoptest {

class FrameCounter {
public:
    // Keeps its own reference to the clock while connected; the swapped connection passes &frames_
    // as the callback's first argument.
    explicit FrameCounter(GtkWidget* widget)
        : clock_(GDK_FRAME_CLOCK(g_object_ref(gtk_widget_get_frame_clock(widget)))) {
        handler_ = g_signal_connect_swapped(clock_, "after-paint",
                                            G_CALLBACK(+[](std::uint64_t* frames) { ++*frames; }), &frames_);
    }
    // Disconnects before releasing the clock, so the callback can't run on a destroyed counter.
    ~FrameCounter() {
        g_signal_handler_disconnect(clock_, handler_);
        g_object_unref(clock_);
    }
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    std::uint64_t frames() const { return frames_; }

private:
    GdkFrameClock* clock_;
    gulong handler_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace desktoptest
