#include "platform/net/cookie_storage.h"

#include <algorithm>
#include <string>

#include "platform/base/ascii_text.h"

namespace platform {

namespace {

bool sameCookie(const HttpCookie& a, const HttpCookie& b) {
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

bool isControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool validName(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return isControl(c) || c == '=' || c == ';' || c == ',' || c == ' ';
    });
}

bool validValue(const std::string& value) {
    return std::none_of(value.begin(), value.end(), [](char c) { return isControl(c) || c == ';'; });
}

std::optional<std::string> textProperty(const nlohmann::json& properties, const char* key) {
    auto found = properties.find(key);
    if (found == properties.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

bool truthy(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value != 0;
    if (value.is_string()) {
        std::string text = asciiLower(value.get<std::string>());
        return text == "true" || text == "yes" || text == "1";
    }
    return false;
}

}  // namespace

void CookieStorage::setCookie(const HttpCookie& cookie) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(cookies_.begin(), cookies_.end(),
                              [&](const HttpCookie& stored) { return sameCookie(stored, cookie); });
    if (found != cookies_.end()) *found = cookie;
    else cookies_.push_back(cookie);
}

void CookieStorage::deleteCookie(const HttpCookie& cookie) {
    std::lock_guard lock(mutex_);
    std::erase_if(cookies_, [&](const HttpCookie& stored) { return sameCookie(stored, cookie); });
}

std::vector<HttpCookie> CookieStorage::cookies() const {
    std::lock_guard lock(mutex_);
    return cookies_;
}

std::optional<HttpCookie> cookieFromProperties(const nlohmann::json& properties) {
    if (!properties.is_object()) return std::nullopt;
    auto name = textProperty(properties, "Name");
    auto value = textProperty(properties, "Value");
    if (!name || !value || !validName(*name) || !validValue(*value)) return std::nullopt;

    HttpCookie cookie;
    cookie.name = *name;
    cookie.value = *value;
    if (auto domain = textProperty(properties, "Domain"); domain && !domain->empty())
        cookie.domain = asciiLower(*domain);
    else if (auto origin = textProperty(properties, "OriginURL")) cookie.domain = urlHost(*origin);
    if (cookie.domain.empty() || !validValue(cookie.domain)) return std::nullopt;

    if (properties.contains("Path")) {
        auto path = textProperty(properties, "Path");
        if (!path || !validValue(*path)) return std::nullopt;
        cookie.path = path->empty() ? "/" : *path;
    }
    if (auto expires = properties.find("Expires"); expires != properties.end() && expires->is_number()) {
        if (expires->is_number_float())  // clamped: a cast out of range would be undefined
            cookie.expires = static_cast<long long>(std::clamp(expires->get<double>(), -9.0e18, 9.0e18));
        else cookie.expires = expires->get<long long>();
    }
    if (auto secure = properties.find("Secure"); secure != properties.end()) cookie.secure = truthy(*secure);
    return cookie;
}

}  // namespace platform
