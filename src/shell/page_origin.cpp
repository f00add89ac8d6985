/*
 * Parses the scheme and host of a web address and decides whether that host belongs to the game,
 * meaning the game page's own host or any host under the cookie domain. parseWebOrigin feeds both
 * trust checks, and isGamePageFrame adds the condition that the frame is the main one.
 */
#include "shell/page_origin.h"

#include "platform/base/ascii_text.h"

namespace shell {

namespace {

// True for empty text, so a missing port or an empty one after "host:" passes.
bool allDigits(std::string_view text) {
    for (char c : text)
        if (!platform::isAsciiDigit(c)) return false;
    return true;
}

}  // namespace

std::optional<WebOrigin> parseWebOrigin(std::string_view text) {
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    WebOrigin origin;
    origin.scheme = platform::asciiLower(text.substr(0, schemeEnd));
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;

    std::string_view authority = text.substr(schemeEnd + 3);
    // A web address's host also ends at "\\", as the engine reads it.
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    // Credentials end at the last '@', so "a@b@host" leaves "host".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

    std::string_view port;
    // For a bracketed IPv6 host the host lies between the brackets, and anything after ']' must be
    // a ':' and a port.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        origin.host = platform::asciiLower(authority.substr(1, close - 1));
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    } else {
        // Otherwise the first ':' splits the authority, e.g. "Example.com:8080" gives host
        // "example.com" and port "8080".
        const std::size_t colon = authority.find(':');
        origin.host = platform::asciiLower(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (origin.host.empty() || !allDigits(port)) return std::nullopt;
    return origin;
}

bool isHostUnderDomain(std::string_view host, std::string_view cookieDomain) {
    if (cookieDomain.starts_with('.')) cookieDomain.remove_prefix(1);
    if (cookieDomain.empty() || host.empty()) return false;
    const std::string domain = platform::asciiLower(cookieDomain);
    const std::string name = platform::asciiLower(host);
    if (name == domain) return true;
    // A suffix match needs a dot just before it. For host "a.b.c" and domain "b.c", index 5-3-1=1
    // holds '.', but for "xb.c" index 0 holds 'x'.
    return name.size() > domain.size() && name.ends_with(domain) && name[name.size() - domain.size() - 1] == '.';
}

bool isTrustedPageOrigin(const WebOrigin& origin, const std::string& gamePageUrl, const std::string& cookieDomain) {
    // The game page's address is parsed on each call. If it does not parse, only the cookie domain
    // decides.
    const std::optional<WebOrigin> gamePage = parseWebOrigin(gamePageUrl);
    return (gamePage && origin.host == gamePage->host) || isHostUnderDomain(origin.host, cookieDomain);
}

bool isTrustedPageAddress(std::string_view url, const std::string& gamePageUrl, const std::string& cookieDomain) {
    const std::optional<WebOrigin> origin = parseWebOrigin(url);
    return origin && isTrustedPageOrigin(*origin, gamePageUrl, cookieDomain);
}

bool isGamePageFrame(const platform::FrameInfo& frame, const std::string& gamePageUrl,
                     const std::string& cookieDomain) {
    // A sub-frame never counts, even on a trusted host.
    return frame.mainFrame && isTrustedPageAddress(frame.origin, gamePageUrl, cookieDomain);
}

}  // namespace shell
