// Set-Cookie values and request addresses from the fuzzer: parsing must never crash, and what it
// accepts must keep the cookie's invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/ascii_text.h"
#include "platform/net/cookie_date.h"
#include "platform/net/http_cookie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line is the address, the rest the header; without a line break, a fixed address.
    const std::size_t newline = input.find('\n');
    const std::string url =
        newline == std::string::npos ? "https://api.vorn.localhost/Mobileapp/Login?x=1" : input.substr(0, newline);
    const std::string header = newline == std::string::npos ? input : input.substr(newline + 1);

    const std::string host = platform::urlHost(url);
    if (auto cookie = platform::parseSetCookie(header, url, 1'000'000'000)) {
        if (cookie->name.empty() || host.empty()) std::abort();
        if (cookie->path.empty() || cookie->path.front() != '/') std::abort();
        if (platform::asciiLower(cookie->domain) != cookie->domain) std::abort();
        // A host-only cookie belongs to the host; a Domain cookie to a domain the host lies in.
        const std::string& domain = cookie->domain;
        if (domain.front() == '.') {
            const std::string bare = domain.substr(1);
            if (host != bare && (host.size() <= bare.size() ||
                                 host.compare(host.size() - bare.size() - 1, std::string::npos, "." + bare) != 0))
                std::abort();
        } else if (domain != host) {
            std::abort();
        }
    }
    platform::cookiesFromSetCookies({header, input}, url);
    platform::parseCookieDate(input);
    return 0;
}
