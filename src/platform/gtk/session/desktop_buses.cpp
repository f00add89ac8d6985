/*
 * Decides from the environment whether a session bus can be reached. When none can, and no
 * accessibility bus is given, it switches accessibility off through the environment.
 */
#include "platform/gtk/session/desktop_buses.h"

#include <cstdlib>
#include <string>

#include <glib.h>

namespace platform::gtk {

namespace {
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value;
}
}  // namespace

bool sessionBusExpected() {
    if (isSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    if (!isSet("XDG_RUNTIME_DIR")) return false;
    return g_file_test((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus").c_str(), G_FILE_TEST_EXISTS);
}

void settleMissingSessionBus() {
    if (sessionBusExpected() || isSet("AT_SPI_BUS_ADDRESS")) return;
    // FALSE leaves a value already set untouched.
    g_setenv("GTK_A11Y", "none", FALSE);
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
}

}  // namespace platform::gtk
