/*
 * Finds the server side of one connection by walking the process's open descriptors under
 * /proc/self/fd and shuts it down in both directions. A descriptor matches when both its local
 * port and its peer's port equal the wanted ones, in the address family implied by the remote
 * address.
 */
#include "maker/connection_drop.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace maker {

namespace {

// The port of an IPv4 or IPv6 socket address of the wanted family; -1 otherwise.
int portOf(const sockaddr_storage& address, bool ipv6) {
    if (!ipv6 && address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (ipv6 && address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

}  // namespace

bool dropConnection(int localPort, const std::string& remoteAddress, int remotePort) {
    // A colon, as in "::1", selects IPv6; a dotted IPv4 address has none.
    const bool ipv6 = remoteAddress.find(':') != std::string::npos;
    std::error_code error;
    // With the error_code overload, an unreadable directory ends the loop at once and the call
    // returns false.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof(local), peerSize = sizeof(peer);
        // getsockname fails on descriptors that are not sockets, so files and pipes drop out here.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (portOf(local, ipv6) != localPort) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (portOf(peer, ipv6) != remotePort) continue;
        // Only the first match is shut down; shutdown leaves the descriptor itself open.
        shutdown(fd, SHUT_RDWR);
        return true;
    }
    return false;
}

}  // namespace maker
