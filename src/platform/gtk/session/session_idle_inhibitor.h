#pragma once
// The desktop session's idle (dimming, locking) held off while the application asks
// (views/idle_inhibitor.h), over the session bus: org.freedesktop.ScreenSaver's Inhibit, else
// GNOME's session manager's, on a connection of the inhibitor's own. A held inhibition is let go
// with the service's uninhibit call, and by the service when the connection closes. Without a
// session bus, or when neither service answers, one log line says so and the screen dims as the
// session decides.
#include <memory>

#include "platform/views/idle_inhibitor.h"

namespace platform::gtk {

// Looks for the session bus at the first wish (sessionBusExpected(), desktop_buses.h) and connects
// in the background; the wishes meanwhile wait for the connection.
std::unique_ptr<IdleInhibitor> makeSessionIdleInhibitor();

}  // namespace platform::gtk
