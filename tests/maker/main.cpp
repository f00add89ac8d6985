// vorn-maker: the stand-in of the maker's servers on the demo profile's fixed ports (or others
// given), the back end of the demo run and of a trial of a client built for loopback hosts. Runs until SIGTERM or
// SIGINT; logs each request's method and path (never the query, which carries password hashes and signatures).
#include <signal.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "maker/account_endpoints.h"
#include "maker/order_endpoints.h"
#include "maker/stand_in_server.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: vorn-maker [--cert FILE] [--key FILE] [--ports HTTP HTTPS]\n"
                 "  serves http on port %d and https on port %d of 127.0.0.1 and ::1\n"
                 "  --cert, --key  the HTTPS server certificate and its key (PEM)\n"
                 "  --ports        the two ports to serve on instead; 0: a free one (the log line names it)\n",
                 VORN_DEMO_HTTP_PORT, VORN_DEMO_HTTPS_PORT);
}

// A port from 0 (any free one) to 65535, all digits.
bool parsePort(const char* text, int& port) {
    int value = 0;
    const char* end = text + std::strlen(text);
    auto [at, error] = std::from_chars(text, end, value);
    if (error != std::errc() || at != end || value < 0 || value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    maker::StandInOptions options;
    options.certificate = {VORN_MAKER_DEFAULT_CERT, VORN_MAKER_DEFAULT_KEY};
    options.httpPort = VORN_DEMO_HTTP_PORT;
    options.httpsPort = VORN_DEMO_HTTPS_PORT;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if ((flag == "--cert" || flag == "--key") && i + 1 < argc) {
            (flag == "--cert" ? options.certificate.certFile : options.certificate.keyFile) = argv[++i];
        } else if (flag == "--ports" && i + 2 < argc && parsePort(argv[i + 1], options.httpPort) &&
                   parsePort(argv[i + 2], options.httpsPort)) {
            i += 2;
        } else {
            usage();
            return flag == "--help" || flag == "-h" ? 0 : 2;
        }
    }

    // Blocked before any thread starts, so every server thread inherits the mask and sigwait
    // below is the one place the signals arrive.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        maker::StandInServer server(options);
        // The demo player reads the SMS code here, or on the sample game page, instead of on a phone.
        maker::registerAccountEndpoints(server).sms->onCodeSent(
            [](const std::string& mobile, std::int64_t smsId, const std::string& code) {
                std::fprintf(stderr,
                             "vorn-maker: SMS code for %s: %s (sms id %lld); also under \"SMS codes\" at the top of "
                             "the sample game page once logged in, and at %s\n",
                             mobile.c_str(), code.c_str(), static_cast<long long>(smsId), maker::kSmsCodesPath);
            });
        // Each credited purchase, so that the demo player sees the order arrive.
        maker::registerOrderEndpoints(server)->onCredit([](const maker::OrderCredit& credit) {
            std::fprintf(stderr, "vorn-maker: order %lld credited: %s, amount %s, server %s\n",
                         static_cast<long long>(credit.orderNumber), credit.productId.c_str(), credit.amount.c_str(),
                         credit.serverId.c_str());
        });
        server.onRequest([](const maker::RecordedRequest& request) {
            if (request.path == maker::kSmsCodesPath) return;  // the sample page asks every few seconds
            std::fprintf(stderr, "vorn-maker: %s %s %s\n", request.scheme.c_str(), request.method.c_str(),
                         request.path.c_str());
        });
        std::fprintf(stderr, "vorn-maker: http on port %d, https on port %d (%s)\n", server.httpPort(),
                     server.httpsPort(), server.hasIpv6() ? "127.0.0.1 and ::1" : "127.0.0.1 only");
        int received = 0;
        sigwait(&stopSignals, &received);
        std::fprintf(stderr, "vorn-maker: stopping on %s\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-maker: %s\n", error.what());
        return 1;
    }
    return 0;
}
