#pragma once
// Which pages the client trusts: the game's own page and the maker's hosts beside it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/web_view.h"

namespace shell {

// What the trust rule reads of a web address: its scheme and host; the port plays no part.
struct WebOrigin {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case, without brackets
};

// The origin of an "http(s)://[user@]host[:port][/...]" address or origin text; nullopt for any
// other scheme, an opaque origin ("null"), a missing host or a port that is not a number.
std::optional<WebOrigin> parseWebOrigin(std::string_view text);

// True for a host equal to the cookie domain (its leading "." ignored) or under it at a dot
// boundary: "www.vorn.localhost" is under ".vorn.localhost", "evil-vorn.localhost" is not.
bool isHostUnderDomain(std::string_view host, std::string_view cookieDomain);

// A document that can read the login cookies anyway: on the game page's host or a host under the
// cookie domain (dot boundary), over http or https, on any port; cookies are bound to neither
// scheme nor port.
bool isTrustedPageOrigin(const WebOrigin& origin, const std::string& gamePageUrl, const std::string& cookieDomain);
// The same for an address or an origin text; false when it has no http(s) origin.
bool isTrustedPageAddress(std::string_view url, const std::string& gamePageUrl, const std::string& cookieDomain);

// A frame the bridge acts for: the main frame, with a trusted origin.
bool isGamePageFrame(const platform::FrameInfo& frame, const std::string& gamePageUrl, const std::string& cookieDomain);

}  // namespace shell
