#pragma once
// Which pages the bridge listens to: the game's own page, in the main frame.
#include <optional>
#include <string>
#include <string_view>

#include "platform/web_view.h"

namespace shell {

struct WebOrigin {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case, without brackets
    std::string port;    // "" for the scheme's default port
    bool operator==(const WebOrigin&) const = default;
};

// The origin of an "http(s)://[user@]host[:port][/...]" address or origin text; nullopt for any
// other scheme, an opaque origin ("null") or a missing host.
std::optional<WebOrigin> parseWebOrigin(std::string_view text);

// True for a host equal to the cookie domain (its leading "." ignored) or under it at a dot
// boundary: "www.vorn.localhost" is under ".vorn.localhost", "evil-vorn.localhost" is not.
bool isHostUnderDomain(std::string_view host, std::string_view cookieDomain);

// A frame the bridge acts for: the main frame, whose origin is the game page's (scheme, host and
// port) or an http(s) origin whose host is under the cookie domain.
bool isGamePageFrame(const platform::FrameInfo& frame, const std::string& gamePageUrl,
                     const std::string& cookieDomain);

}  // namespace shell
