#include "shell/game_page_cookie_header.h"

#include <array>

#include <nlohmann/json.hpp>

#include "core/utils.h"
#include "platform/net/cookie_storage.h"

namespace shell {

namespace {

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

}  // namespace

std::optional<std::string> gamePageCookieHeader(
    const std::function<std::optional<std::string>(const std::string& key)>& stored, const std::string& cookieDomain) {
    std::string header;
    for (const RequestCookie& entry : kRequestCookies) {
        std::optional<std::string> value = stored(entry.name);
        if (!value) continue;
        if (entry.encoded) value = Utils::urlEncodedString(value);
        // Made the way the platform makes a cookie from its properties: a value that would break
        // the header cannot become a cookie and is not sent.
        const std::optional<platform::HttpCookie> cookie = platform::cookieFromProperties(
            {{"Name", entry.name}, {"Value", *value}, {"Domain", cookieDomain}, {"Path", "/"}});
        if (!cookie) continue;
        if (!header.empty()) header += "; ";
        header += cookie->name + "=" + cookie->value;
    }
    if (header.empty()) return std::nullopt;
    return header;
}

}  // namespace shell
