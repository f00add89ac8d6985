/*
 * Turns the stored login values into the game page's cookies: the Cookie header for its load, the
 * store cookies for the web view, and the cookies a logout leaves behind. All three walk one table
 * of five names in one order. Each builds its cookies through sessionCookie, so a value the
 * platform refuses drops only that cookie. The values come through a lookup by key that the caller
 * supplies, and no state is kept here.
 */
#include "shell/game_page_cookies.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "core/utils.h"
#include "platform/net/cookie_storage.h"

namespace shell {

namespace {

// A cookie name, and whether the header sends its value percent-encoded.
struct RequestCookie {
    const char* name;
    bool encoded;
};

constexpr std::array<RequestCookie, 5> kRequestCookies{{
    {"sns_uid", false},
    {"sns_user", false},
    {"sns_auth", true},
    {"sns_syninfo", true},
    {"sns_nickname", false},
}};

// The value the cookie-expiring script leaves: its "expires=-1" is no date, so the page keeps a
// session cookie holding two apostrophes.
constexpr const char* kLoggedOutValue = "''";

// Domain and path are set and no expiry is given, which makes a session cookie. The result is
// nullopt when the platform makes none.
std::optional<platform::HttpCookie> sessionCookie(const std::string& name, const std::string& value,
                                                  const std::string& cookieDomain) {
    return platform::cookieFromProperties({{"Name", name}, {"Value", value}, {"Domain", cookieDomain}, {"Path", "/"}});
}

}  // namespace

std::optional<std::string> gamePageCookieHeader(const StoredLoginValue& stored, const std::string& cookieDomain) {
    std::string header;
    for (const RequestCookie& entry : kRequestCookies) {
        std::optional<std::string> value = stored(entry.name);
        if (!value) continue;
        if (entry.encoded) value = Utils::urlEncodedString(value);
        // Made the way the platform makes a cookie from its properties: a value that would break
        // the header cannot become a cookie and is not sent.
        const std::optional<platform::HttpCookie> cookie = sessionCookie(entry.name, *value, cookieDomain);
        if (!cookie) continue;
        // The separator goes only between cookies, so a single cookie gives "sns_uid=7" with no ";
        // ".
        if (!header.empty()) header += "; ";
        header += cookie->name + "=" + cookie->value;
    }
    if (header.empty()) return std::nullopt;
    return header;
}

std::vector<platform::HttpCookie> gamePageStoreCookies(const StoredLoginValue& stored,
                                                       const std::string& cookieDomain) {
    std::vector<platform::HttpCookie> cookies;
    for (const RequestCookie& entry : kRequestCookies) {
        const std::optional<std::string> value = stored(entry.name);
        if (!value) continue;
        // Unlike the header, every value is encoded here, whatever the table's flag says.
        if (std::optional<platform::HttpCookie> cookie =
                sessionCookie(entry.name, Utils::urlEncodedString(value), cookieDomain))
            cookies.push_back(std::move(*cookie));
    }
    return cookies;
}

std::vector<platform::HttpCookie> loggedOutStoreCookies(const std::vector<std::string>& keys,
                                                        const std::string& cookieDomain) {
    std::vector<std::string> names;
    for (const RequestCookie& entry : kRequestCookies) names.emplace_back(entry.name);
    // Table names come first, then each key not yet seen. A key such as sns_uid listed again, or
    // named twice in keys, still gives one cookie.
    for (const std::string& key : keys)
        if (std::find(names.begin(), names.end(), key) == names.end()) names.push_back(key);
    std::vector<platform::HttpCookie> cookies;
    for (const std::string& name : names)
        if (std::optional<platform::HttpCookie> cookie = sessionCookie(name, kLoggedOutValue, cookieDomain))
            cookies.push_back(std::move(*cookie));
    return cookies;
}

}  // namespace shell
