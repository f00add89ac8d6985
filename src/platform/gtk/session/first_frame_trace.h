#pragma once
// With VORN_TRACE_FIRST_FRAME set in the environment, the launch logs what its first frame cost:
// the time spent getting the views ready before the window was shown, the time from showing the
// window to the end of its first frame, and the main thread's CPU time in each (which a busy machine
// stretches far less than the wall clock).
typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

class FirstFrameTrace {
public:
    FirstFrameTrace();
    // The views are ready; the window is about to be shown.
    void prepared();
    // The window is shown: the trace waits for the end of its first frame.
    void presented(GtkWidget* window);

private:
    bool on_ = false;
    long long start_ = 0, prepared_ = 0;        // monotonic microseconds
    long long startCpu_ = 0, preparedCpu_ = 0;  // the thread's CPU microseconds
};

}  // namespace platform::gtk
