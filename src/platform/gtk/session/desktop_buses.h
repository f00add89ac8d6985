#pragma once
// The desktop session's message bus. GTK, the web engine's processes and the keychain reach the
// accessibility bus and the Secret Service through it. Without one, each of them would try anyway
// (GIO even tries to start a bus) and print warnings a player cannot act on; the client then turns
// accessibility off before GTK starts, and only the keychain's own line says what it falls back to.
namespace platform::gtk {

// Whether a session bus can be reached without starting one: its address is set, or the runtime
// directory holds its socket.
bool sessionBusExpected();

// Before GTK starts: without a session bus (and without an accessibility bus given directly),
// accessibility is off for GTK and the engine's processes. A player's own setting stays.
void settleMissingSessionBus();

}  // namespace platform::gtk
