#pragma once
// The loopback stand-in of the maker's servers as the tests start it.
//
//     maker::StandInServer server(vorntest::standInOptions());
//     platform::HttpTransport http(vorntest::transportOptionsFor(server), loop);
#include <string>

#include "maker/stand_in_server.h"
#include "platform/net/http_transport.h"

namespace vorntest {

// Free ports, the server certificate of the test CA (which the test profile trusts).
maker::StandInOptions standInOptions();
// Free ports, a server certificate from an authority nobody trusts.
maker::StandInOptions untrustedStandInOptions();

// A transport that trusts the test CA and reaches every test-profile host at `server`, through
// its listeners on `address` ("127.0.0.1" or "::1").
platform::HttpTransportOptions transportOptionsFor(const maker::StandInServer& server,
                                                   const std::string& address = "127.0.0.1");

// A loopback port nothing listens on: bound once to learn a free one, then closed.
int closedPort();

}  // namespace vorntest
