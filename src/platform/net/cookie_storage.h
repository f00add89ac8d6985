#pragma once
// The launch's shared cookie storage: cookies set by the system's code, kept in memory for the
// launch. A cookie is known by its name, domain and path; setting one replaces its namesake.
#include <mutex>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/http_cookie.h"

namespace platform {

class CookieStorage {
public:
    void setCookie(const HttpCookie& cookie);
    // Removes the stored cookie with the same name, domain and path; nothing when there is none.
    void deleteCookie(const HttpCookie& cookie);
    // Every stored cookie, in the order first set.
    std::vector<HttpCookie> cookies() const;

private:
    mutable std::mutex mutex_;
    std::vector<HttpCookie> cookies_;
};

// A cookie from a property dictionary ("Name", "Value", "Domain" or "OriginURL", "Path" (default "/"),
// optional "Expires" as seconds since 1970, "Secure"). nullopt when a required property is missing,
// not a text, or would break the cookie's header form (a name with "=", ";", a space or a control
// character; a value with ";" or a control character).
std::optional<HttpCookie> cookieFromProperties(const nlohmann::json& properties);

}  // namespace platform
