/*
 * Parses Set-Cookie values into HttpCookie records and decides which stored cookies go with a
 * request address. splitUrl supplies the scheme, host and path that both directions depend on.
 * parseSetCookie reads the name=value pair, then each attribute, and only at the end resolves
 * domain, path and expiry against the answering address. cookieMatchesUrl reads the domain
 * encoding back: a leading '.' on the stored domain marks a Domain cookie that domainMatches
 * checks against subdomains, while a bare host must match exactly. No state is kept between calls.
 */
#include "platform/net/http_cookie.h"

#include <ctime>
#include <limits>
#include <string_view>

#include "platform/base/ascii_text.h"
#include "platform/net/cookie_date.h"

namespace platform {

namespace {

// Cookie handling follows RFC 6265, section 5 (what a user agent does), minus the public-suffix
// list: the Domain attribute must domain-match the host that answered, nothing more.

// Control characters would break the Cookie header or a document.cookie script built later.
bool hasControlCharacter(std::string_view text, bool allowTab) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is allowed only where allowTab says so (values, not names); DEL is refused like the
        // C0 range.
        if ((byte < 0x20 && !(allowTab && c == '\t')) || byte == 0x7F) return true;
    }
    return false;
}

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case
    std::string path;    // "" when the address has none
};

UrlParts splitUrl(std::string_view url) {
    UrlParts parts;
    // Without "://", or with nothing before it, parts stays empty, and the empty host makes both
    // callers give up.
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return parts;
    parts.scheme = asciiLower(url.substr(0, schemeEnd));
    std::string_view rest = url.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    if (authorityEnd != std::string_view::npos && rest[authorityEnd] == '/') {
        std::string_view path = rest.substr(authorityEnd);
        parts.path = std::string(path.substr(0, path.find_first_of("?#")));
    }
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed IPv6 host keeps what lies between the brackets, colons included; an unclosed
    // bracket leaves the host empty.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return parts;
        parts.host = asciiLower(authority.substr(1, close - 1));
    } else {
        // Otherwise a port after the first ':' is cut off.
        parts.host = asciiLower(authority.substr(0, authority.find(':')));
    }
    return parts;
}

bool isIpAddress(std::string_view host) {
    // A colon can only remain in a host taken from brackets, so it marks IPv6; otherwise only
    // digits and dots, at least one, count as an address.
    if (host.find(':') != std::string_view::npos) return true;
    for (char c : host)
        if (!(isAsciiDigit(c) || c == '.')) return false;
    return !host.empty();
}

bool domainMatches(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    // An IP address matches only itself exactly, never as a subdomain.
    if (isIpAddress(host) || host.size() <= domain.size()) return false;
    // The domain must be a suffix preceded by a dot: "a.example.com" matches "example.com",
    // "badexample.com" does not.
    return host.substr(host.size() - domain.size()) == domain && host[host.size() - domain.size() - 1] == '.';
}

// RFC 6265 5.1.4: the cookie's path is the request path or a directory of it.
bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    // A missing or relative request path counts as "/".
    if (requestPath.empty() || requestPath.front() != '/') requestPath = "/";
    if (requestPath.substr(0, cookiePath.size()) != cookiePath) return false;
    // A prefix match counts only on a path boundary: cookie "/a" matches "/a" and "/a/b" but not
    // "/ab"; cookie "/a/" matches "/a/b".
    return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// The directory of the request path: "/a/b/c" gives "/a/b", "/a" and "" give "/".
std::string defaultPath(std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return "/";
    const std::size_t lastSlash = requestPath.rfind('/');
    // A single leading slash, as in "/a", leaves the root.
    if (lastSlash == 0) return "/";
    return std::string(requestPath.substr(0, lastSlash));
}

// Max-Age: "-"? DIGIT+, anything else is ignored. Huge values saturate.
std::optional<long long> parseMaxAge(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr long long most = std::numeric_limits<long long>::max();
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Saturates: once another digit would pass the long long maximum, value stays at it, so a
        // twenty-digit Max-Age gives the maximum instead of overflowing.
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
    }
    // A saturated value negates to minus the maximum, still in range.
    return negative ? -value : value;
}

long long expiryFromMaxAge(long long maxAge, long long now) {
    if (maxAge <= 0) return 0;  // already expired: the earliest time there is
    // Guards now + maxAge against overflow, so a saturated Max-Age expires at the largest time.
    if (now > std::numeric_limits<long long>::max() - maxAge) return std::numeric_limits<long long>::max();
    return now + maxAge;
}

}  // namespace

std::optional<HttpCookie> parseSetCookie(const std::string& header, const std::string& requestUrl) {
    // The system clock, in whole seconds.
    return parseSetCookie(header, requestUrl, static_cast<long long>(std::time(nullptr)));
}

std::optional<HttpCookie> parseSetCookie(const std::string& header, const std::string& requestUrl,
                                         long long nowSeconds) {
    const UrlParts url = splitUrl(requestUrl);
    // Without a host the cookie has nothing to be scoped to, so the header is refused.
    if (url.host.empty()) return std::nullopt;

    std::string_view text(header);
    const std::size_t pairEnd = text.find(';');
    const std::string_view pair = text.substr(0, pairEnd);
    // Only the first '=' splits, so "a=b=c" gives name "a" and value "b=c".
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;

    HttpCookie cookie;
    cookie.name = std::string(trimAsciiSpace(pair.substr(0, equals)));
    cookie.value = std::string(trimAsciiSpace(pair.substr(equals + 1)));
    if (cookie.name.empty() || hasControlCharacter(cookie.name, false) || hasControlCharacter(cookie.value, true))
        return std::nullopt;

    std::optional<std::string> domainAttribute;
    std::optional<std::string> pathAttribute;
    std::optional<long long> expires;
    std::optional<long long> maxAge;
    // No ';' means no attributes at all.
    std::string_view attributes = pairEnd == std::string_view::npos ? std::string_view() : text.substr(pairEnd + 1);
    while (!attributes.empty()) {
        const std::size_t end = attributes.find(';');
        const std::string_view attribute = attributes.substr(0, end);
        // The rest is advanced before this attribute is handled, so the loop ends after the last
        // one.
        attributes = end == std::string_view::npos ? std::string_view() : attributes.substr(end + 1);

        const std::size_t eq = attribute.find('=');
        // An attribute without '=' gets an empty value; Secure and HttpOnly need none.
        const std::string_view key = trimAsciiSpace(attribute.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : trimAsciiSpace(attribute.substr(eq + 1));
        // The last of each attribute wins; an empty or unreadable value leaves the attribute out.
        if (equalsIgnoringAsciiCase(key, "expires")) {
            if (auto date = parseCookieDate(value)) expires = date;
        } else if (equalsIgnoringAsciiCase(key, "max-age")) {
            if (auto seconds = parseMaxAge(value)) maxAge = seconds;
        } else if (equalsIgnoringAsciiCase(key, "domain")) {
            std::string_view domain = value;
            // Domain ".Example.com" is kept as "example.com" here and gets its dot back below.
            if (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
            if (!domain.empty()) domainAttribute = asciiLower(domain);
        } else if (equalsIgnoringAsciiCase(key, "path")) {
            // A path not starting with '/' drops any earlier Path, so the default path applies.
            if (!value.empty() && value.front() == '/') pathAttribute = std::string(value);
            else pathAttribute.reset();
        } else if (equalsIgnoringAsciiCase(key, "secure")) {
            cookie.secure = true;
        } else if (equalsIgnoringAsciiCase(key, "httponly")) {
            cookie.httpOnly = true;
        }
    }

    if (domainAttribute) {
        // A Domain the answering host does not lie in rejects the whole cookie, not only the
        // attribute.
        if (!domainMatches(url.host, *domainAttribute)) return std::nullopt;
        // The leading dot is what cookieMatchesUrl reads as a domain cookie; without a Domain the
        // bare host makes it host-only.
        cookie.domain = "." + *domainAttribute;
    } else {
        cookie.domain = url.host;
    }
    cookie.path = pathAttribute ? *pathAttribute : defaultPath(url.path);
    // Max-Age wins over Expires in any order: "Max-Age=0" expires at time 0 even beside a later
    // Expires.
    if (maxAge) cookie.expires = expiryFromMaxAge(*maxAge, nowSeconds);
    else cookie.expires = expires;
    return cookie;
}

std::vector<HttpCookie> cookiesFromSetCookies(const std::vector<std::string>& headers, const std::string& requestUrl) {
    std::vector<HttpCookie> cookies;
    for (const std::string& header : headers)
        if (auto cookie = parseSetCookie(header, requestUrl)) cookies.push_back(std::move(*cookie));
    return cookies;
}

bool cookieMatchesUrl(const HttpCookie& cookie, const std::string& requestUrl) {
    const UrlParts url = splitUrl(requestUrl);
    // Empty fields are refused first, as front() here and back() in pathMatches need at least one
    // character.
    if (url.host.empty() || cookie.domain.empty() || cookie.path.empty()) return false;
    if (url.scheme != "http" && url.scheme != "https") return false;
    if (cookie.secure && url.scheme != "https") return false;
    // The dot is stripped before domainMatches, the reverse of how parseSetCookie added it.
    const bool hostOnly = cookie.domain.front() != '.';
    const bool hostMatches = hostOnly ? url.host == cookie.domain : domainMatches(url.host, cookie.domain.substr(1));
    return hostMatches && pathMatches(url.path, cookie.path);
}

std::string urlHost(const std::string& url) { return splitUrl(url).host; }

}  // namespace platform
