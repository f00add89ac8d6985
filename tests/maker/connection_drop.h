#pragma once
// Ending a served connection without an answer, from inside the handler serving it.
#include <string>

namespace maker {

// Shuts down the server side of the connection from `remoteAddress`:`remotePort` to the local
// `localPort`, so the client sees the connection close before any answer. The server library
// hands handlers no socket, so this finds it among the process's descriptors (Linux /proc).
// Returns whether the connection was found.
bool dropConnection(int localPort, const std::string& remoteAddress, int remotePort);

}  // namespace maker
