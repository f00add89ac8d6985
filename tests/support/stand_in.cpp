#include "support/stand_in.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorntest {

maker::StandInOptions standInOptions() {
    maker::StandInOptions options;
    options.certificate = {VORN_TEST_SERVER_CERT, VORN_TEST_SERVER_KEY};
    return options;
}

maker::StandInOptions untrustedStandInOptions() {
    maker::StandInOptions options;
    options.certificate = {VORN_UNTRUSTED_SERVER_CERT, VORN_UNTRUSTED_SERVER_KEY};
    return options;
}

// Requests trust only the test CA file and are routed to the server's listeners on `address`.
platform::HttpTransportOptions transportOptionsFor(const maker::StandInServer& server, const std::string& address) {
    platform::HttpTransportOptions options;
    options.caFile = VORN_TEST_CA_FILE;
    options.connectTo = server.connectTo(address);
    return options;
}

// The address is zero-initialised, so binding port 0 lets the kernel pick a free port, which
// getsockname then reads back.
int closedPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size);
    close(sock);
    return ntohs(address.sin_port);
}

}  // namespace vorntest
