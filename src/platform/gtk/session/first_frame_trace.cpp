/*
 * Times the first frame only when VORN_TRACE_FIRST_FRAME is set: the constructor and prepared()
 * each record a wall-clock and a thread-CPU mark, and presented() logs both spans once the
 * window's first frame ends.
 */
#include "platform/gtk/session/first_frame_trace.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/gtk/session/start_marks.h"
#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {
// Microseconds become milliseconds with six decimals: 1500 gives "1.500000".
std::string milliseconds(long long microseconds) { return std::to_string(microseconds / 1000.0); }
}  // namespace

FirstFrameTrace::FirstFrameTrace() : on_(std::getenv("VORN_TRACE_FIRST_FRAME") != nullptr) {
    if (!on_) return;
    start_ = clockMicros();
    startCpu_ = clockMicros(CLOCK_THREAD_CPUTIME_ID);
}

void FirstFrameTrace::prepared() {
    if (!on_) return;
    prepared_ = clockMicros();
    preparedCpu_ = clockMicros(CLOCK_THREAD_CPUTIME_ID);
}

void FirstFrameTrace::presented(GtkWidget* window) {
    if (!on_) return;
    // Values are captured, not this, so the trace need not outlive the frame; the second span
    // counts from the prepared() marks.
    afterFirstFrame(window, [prepareTime = prepared_ - start_, prepareCpu = preparedCpu_ - startCpu_,
                             presentedAt = prepared_, presentedCpu = preparedCpu_] {
        log("first frame: views prepared in " + milliseconds(prepareTime) + " ms (" + milliseconds(prepareCpu) +
            " ms CPU), present to end of frame " + milliseconds(clockMicros() - presentedAt) + " ms (" +
            milliseconds(clockMicros(CLOCK_THREAD_CPUTIME_ID) - presentedCpu) + " ms CPU)");
    });
}

}  // namespace platform::gtk
