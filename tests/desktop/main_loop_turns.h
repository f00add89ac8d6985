#pragma once
// Turns of the default GLib main context for tests that have no launch's run loop to wait on.
#include <functional>

#include <glib.h>

namespace desktoptest {

// Turns the main loop until `done` answers true or `seconds` pass; whether it did.
inline bool turnLoopUntil(const std::function<bool()>& done, double seconds = 20) {
    const gint64 giveUpAt = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
    while (!done()) {
        if (g_get_monotonic_time() >= giveUpAt) return false;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return true;
}

// Turns the main loop for `seconds`, whatever happens meanwhile.
inline void turnLoopFor(double seconds) {
    turnLoopUntil([] { return false; }, seconds);
}

}  // namespace desktoptest
