#pragma once
// Start-up marks for the desktop benchmark: with VORN_START_MARKS=1 in the environment the program
// prints one line per mark on standard output,
//
//     start-mark NAME MICROSECONDS
//
// where the time is CLOCK_MONOTONIC (the clock a launching process can read too). Without the
// variable nothing is printed and nothing is connected.
#include <ctime>
#include <functional>

typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

bool startMarksEnabled();
void startMark(const char* name);
// Marks "first-frame" once, after the first frame the window paints once it is on screen.
void markFirstFrame(GtkWidget* window);

// Calls `then` once, after the first frame `window` paints once it is on screen (mapped): the
// next one when it is mapped already.
void afterFirstFrame(GtkWidget* window, std::function<void()> then);
// The time of `clock` in microseconds; CLOCK_MONOTONIC is also glib's monotonic time.
long long clockMicros(clockid_t clock = CLOCK_MONOTONIC);

}  // namespace platform::gtk
