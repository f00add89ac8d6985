#pragma once
// The launch's shared cookie storage, as the phone's URL loading system keeps it: the cookies that
// replies set and those the system's code sets, sent back with later requests to the addresses
// they match. A cookie is known by its name, domain and path; setting one replaces its namesake.
// Cookies with an expiry are kept in the storage's file and outlive the launch; session cookies
// end with it. Thread-safe: the HTTP transport's threads and the main thread share it.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/cookie_jar_file.h"
#include "platform/net/http_cookie.h"

namespace platform {

class CookieStorage {
public:
    using Clock = std::function<long long()>;  // seconds since 1970

    // `file` empty: every cookie ends with the storage. Otherwise the cookies with an expiry are
    // read from it now and written to it at each change. `clock` empty: the system's clock.
    explicit CookieStorage(std::filesystem::path file = {}, Clock clock = {});

    // A cookie whose expiry has passed is not kept and deletes its namesake.
    void setCookie(const HttpCookie& cookie);
    // Removes the stored cookie with the same name, domain and path; nothing when there is none.
    void deleteCookie(const HttpCookie& cookie);
    // Every stored cookie that has not expired, in the order first set.
    std::vector<HttpCookie> cookies() const;

    // The cookies of the Set-Cookie values of a reply from `url`. A malformed one, one whose
    // Domain does not domain-match the host, and one whose Domain is a bare top-level domain are
    // refused; Max-Age=0 or less, or an Expires in the past, deletes.
    void setCookiesFromReply(const std::vector<std::string>& setCookies, const std::string& url);
    // The Cookie header for a request to `url` ("a=1; b=2", longer paths first, then the earlier
    // set); nullopt when no cookie goes there.
    std::optional<std::string> cookieHeaderFor(const std::string& url) const;

private:
    long long now() const;
    // Sets or, when expired, deletes; true when the file must be rewritten (a cookie with an expiry
    // came, went or was replaced).
    bool store(const HttpCookie& cookie, long long time);
    // Drops the expired cookies; true when there were any (only a cookie with an expiry expires).
    bool dropExpired(long long time);
    // Writes the cookies with an expiry to the file, when there is one.
    void persist();

    mutable std::mutex mutex_;
    Clock clock_;
    std::optional<CookieJarFile> file_;
    std::vector<HttpCookie> cookies_;
};

// A cookie from a property dictionary ("Name", "Value", "Domain" or "OriginURL", "Path" (default "/"),
// optional "Expires" as seconds since 1970, "Secure"). nullopt when a required property is missing,
// not a text, or would break the cookie's header form (a name with "=", ";", a space or a control
// character; a value with ";" or a control character).
std::optional<HttpCookie> cookieFromProperties(const nlohmann::json& properties);

}  // namespace platform
