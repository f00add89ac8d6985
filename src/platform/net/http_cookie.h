#pragma once
// Cookies as a browser keeps them: parsed from Set-Cookie for the address that received them, and
// sent back to the addresses they match.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HttpCookie {
    std::string name;
    std::string value;   // as sent, not decoded
    std::string domain;  // lower case; leading "." for a Domain attribute, bare host otherwise
    std::string path = "/";
    std::optional<long long> expires;  // seconds since 1970; nullopt for a session cookie
    bool secure = false;
    bool httpOnly = false;
};

// Parses one Set-Cookie value received from `requestUrl`. nullopt for a malformed header (no "=",
// an empty name, a control character in the name or value) or a Domain that does not
// domain-match the request host. An unparsable Expires leaves a session cookie; Max-Age wins
// over Expires and counts from `nowSeconds` (seconds since 1970; the system clock when omitted).
// Never throws.
std::optional<HttpCookie> parseSetCookie(const std::string& header, const std::string& requestUrl);
std::optional<HttpCookie> parseSetCookie(const std::string& header, const std::string& requestUrl,
                                         long long nowSeconds);

// Every acceptable cookie of a response, in header order.
std::vector<HttpCookie> cookiesFromSetCookies(const std::vector<std::string>& headers, const std::string& requestUrl);

// Whether `cookie` goes with a request to `requestUrl` (RFC 6265, 5.4): an http or https address
// whose host is the cookie's (host-only) or lies in its domain (leading "."), whose path
// path-matches the cookie's, and https for a secure cookie. The expiry is not looked at.
bool cookieMatchesUrl(const HttpCookie& cookie, const std::string& requestUrl);

// The host of an absolute address, lower case, without port or IPv6 brackets; empty when there
// is none.
std::string urlHost(const std::string& url);

}  // namespace platform
