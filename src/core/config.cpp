/*
 * Implements the store's core: the launch's single instance, the MD5 wrappers, and the
 * user-defaults work behind the logged-in flag and the login cookies. Every persistent read and
 * write goes through context_.userDefaults(), and steps that write more than once hold a
 * UserDefaults::Batch so they land as one write. Logging out with saveCookie(false) writes "0",
 * deletes each listed login cookie from the shared storage, then drops the list. setLoginCookie()
 * puts the same list back into the storage, but only while the flag reads "1".
 */
#include "core/config.h"

#include <cstring>

#include "core/md5.h"
#include "platform/launch/launch_context.h"
#include "platform/net/cookie_storage.h"
#include "platform/net/reachability.h"

namespace {
const char* const kCookieKey = "cookie";
// Holds a JSON array of cookie property objects; forEachLoginCookie() reads it and clearCookie()
// removes it.
const char* const kLoginCookieKey = "logincookie";
}  // namespace

Config::Config(platform::LaunchContext& context) : context_(context) {}

Config::~Config() = default;

Config& Config::Instance() {
    platform::LaunchContext& context = platform::LaunchContext::current();
    // The lambda runs only when the context holds no Config yet; the constructor is private, so
    // the object is made here with new, which make_shared could not reach.
    return context.singleton<Config>([&context] { return std::shared_ptr<Config>(new Config(context)); });
}

Config* Config::allocWithZone() {
    // existingSingleton() only looks and makes nothing; when it finds an instance, the caller gets
    // nullptr instead of that instance.
    if (platform::LaunchContext::current().existingSingleton<Config>() != nullptr) return nullptr;
    return &Instance();
}

std::string Config::md5(const std::string& text) {
    // As with a C string of the text: the bytes up to the first zero.
    return core::md5Hex(std::string_view(text.data(), std::strlen(text.c_str())));
}

std::optional<std::string> Config::md5(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return md5(*text);
}

void Config::saveUserInfo(const nlohmann::json& userInfo) {
    // A scalar or an array has no keys to spread into top-level entries, so nothing is written.
    if (!userInfo.is_object()) return;
    platform::UserDefaults& defaults = context_.userDefaults();
    // The batch spans every set() and the synchronize() below, so all the pairs go out as one
    // write.
    platform::UserDefaults::Batch oneWrite(defaults);
    for (const auto& [key, value] : userInfo.items()) defaults.set(key, value);
    defaults.synchronize();
}

std::optional<nlohmann::json> Config::getUserInfoByKey(const std::string& key) const { return entry(key); }

void Config::saveCookie(bool loggedIn) {
    // The flag and, on logout, the emptied cookie list are one write.
    platform::UserDefaults::Batch oneWrite(context_.userDefaults());
    saveFlag(kCookieKey, loggedIn);
    // The flag is written first; clearCookie() then empties the storage and the list inside the
    // same batch.
    if (!loggedIn) clearCookie();
}

bool Config::isCookie() const { return flag(kCookieKey); }

void Config::clearCookie() {
    platform::CookieStorage& storage = context_.cookieStorage();
    // Cookies are deleted from the storage before the list is removed, because once "logincookie"
    // is gone nothing says which cookies to delete.
    forEachLoginCookie([&storage](const platform::HttpCookie& cookie) { storage.deleteCookie(cookie); });
    context_.userDefaults().remove(kLoginCookieKey);
}

void Config::setLoginCookie() {
    // With the flag "0" or absent, the stored cookies stay out of the shared storage.
    if (!isCookie()) return;
    platform::CookieStorage& storage = context_.cookieStorage();
    forEachLoginCookie([&storage](const platform::HttpCookie& cookie) { storage.setCookie(cookie); });
}

template <class Visit>
void Config::forEachLoginCookie(Visit visit) const {
    std::optional<nlohmann::json> listed = entry(kLoginCookieKey);
    // An absent entry, or one that is not an array, counts as no cookies.
    if (!listed || !listed->is_array()) return;
    // An entry that makes no cookie is passed over, as the platform makes no cookie of it either.
    for (const nlohmann::json& properties : *listed)
        if (std::optional<platform::HttpCookie> cookie = platform::cookieFromProperties(properties)) visit(*cookie);
}

void Config::setHostReachability(std::unique_ptr<platform::Reachability> value) {
    hostReachability_ = std::move(value);
}

void Config::setInternetReachability(std::unique_ptr<platform::Reachability> value) {
    internetReachability_ = std::move(value);
}

void Config::setWifiReachability(std::unique_ptr<platform::Reachability> value) {
    wifiReachability_ = std::move(value);
}

std::optional<nlohmann::json> Config::entry(const std::string& key) const {
    return context_.userDefaults().object(key);
}

void Config::replaceText(const std::string& key, const std::string& text) {
    platform::UserDefaults& defaults = context_.userDefaults();
    platform::UserDefaults::Batch oneWrite(defaults);
    defaults.remove(key);
    defaults.set(key, text);
    defaults.synchronize();
}

void Config::saveFlag(const std::string& key, bool value) { replaceText(key, value ? "1" : "0"); }

bool Config::flag(const std::string& key) const {
    std::optional<std::string> text = context_.userDefaults().string(key);
    // Any other text, such as "true" or "01", reads as false, and so does an absent entry.
    return text && *text == "1";
}
