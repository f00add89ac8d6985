#include "support/stand_in.h"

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

platform::HttpTransportOptions transportOptionsFor(const maker::StandInServer& server, const std::string& address) {
    platform::HttpTransportOptions options;
    options.caFile = VORN_TEST_CA_FILE;
    options.connectTo = server.connectTo(address);
    return options;
}

}  // namespace vorntest
