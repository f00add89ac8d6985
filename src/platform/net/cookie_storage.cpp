/*
 * Keeps the launch's cookies in a vector, optionally backed by a CookieJarFile. Each public member
 * function other than the constructor holds mutex_ while it reads or changes cookies_. Changes go
 * through dropExpired and store, which report whether a cookie with an expiry changed, and a call
 * that changed one ends in a single persist. persist writes only cookies with an expiry. A
 * replaced cookie keeps its slot, so cookies_ stays in first-set order, and cookieHeaderFor uses
 * that order to break ties. cookieFromProperties builds a cookie from a property dictionary and
 * does not touch any storage.
 */
#include "platform/net/cookie_storage.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "platform/base/ascii_text.h"

namespace platform {

namespace {

bool sameCookie(const HttpCookie& a, const HttpCookie& b) {
    // Value, expiry and flags play no part in identity; all three texts are compared
    // case-sensitively as stored.
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

// A session cookie never expires here; an expiry equal to `now` already counts as passed.
bool expiredAt(const HttpCookie& cookie, long long now) { return cookie.expires && *cookie.expires <= now; }

bool isControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool validName(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        // Unlike values, names also refuse ',' and space.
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
    // Any nonzero number counts, 0.5 included.
    if (value.is_number()) return value != 0;
    if (value.is_string()) {
        std::string text = asciiLower(value.get<std::string>());
        // Case is ignored, so "YES" and "True" count; any other text is false.
        return text == "true" || text == "yes" || text == "1";
    }
    return false;
}

}  // namespace

CookieStorage::CookieStorage(std::filesystem::path file, Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return static_cast<long long>(std::time(nullptr)); };
    // With no file, file_ stays empty and persist does nothing.
    if (file.empty()) return;
    file_.emplace(std::move(file));
    // load already leaves out cookies that expired by the clock's present time.
    cookies_ = file_->load(now());
}

long long CookieStorage::now() const { return clock_(); }

void CookieStorage::setCookie(const HttpCookie& cookie) {
    std::lock_guard lock(mutex_);
    const long long time = now();
    // Expired cookies are dropped first, so their removal and the new cookie go out in one
    // persist.
    const bool dropped = dropExpired(time);
    if (store(cookie, time) || dropped) persist();
}

bool CookieStorage::store(const HttpCookie& cookie, long long time) {
    auto found = std::find_if(cookies_.begin(), cookies_.end(),
                              [&](const HttpCookie& stored) { return sameCookie(stored, cookie); });
    // Only a stored cookie with an expiry is on file: a session cookie replacing a session cookie
    // needs no write, while a cookie with an expiry replacing one returns true.
    const bool replacesOneOnFile = found != cookies_.end() && found->expires.has_value();
    if (expiredAt(cookie, time)) {
        if (found != cookies_.end()) cookies_.erase(found);
        // Deleting a session namesake changes nothing on file.
        return replacesOneOnFile;
    }
    if (found != cookies_.end()) *found = cookie;  // keeps its place: it was first set then
    else cookies_.push_back(cookie);
    return replacesOneOnFile || cookie.expires.has_value();
}

void CookieStorage::deleteCookie(const HttpCookie& cookie) {
    std::lock_guard lock(mutex_);
    bool fileChanged = dropExpired(now());
    std::erase_if(cookies_, [&](const HttpCookie& stored) {
        if (!sameCookie(stored, cookie)) return false;
        // Removing a session cookie alone does not force a write.
        fileChanged = fileChanged || stored.expires.has_value();
        return true;
    });
    if (fileChanged) persist();
}

std::vector<HttpCookie> CookieStorage::cookies() const {
    std::lock_guard lock(mutex_);
    const long long time = now();
    std::vector<HttpCookie> live;
    for (const HttpCookie& cookie : cookies_)
        if (!expiredAt(cookie, time)) live.push_back(cookie);
    return live;
}

void CookieStorage::setCookiesFromReply(const std::vector<std::string>& setCookies, const std::string& url) {
    if (setCookies.empty()) return;
    const std::string host = urlHost(url);
    std::lock_guard lock(mutex_);
    const long long time = now();
    bool fileChanged = dropExpired(time);
    for (const std::string& header : setCookies) {
        std::optional<HttpCookie> cookie = parseSetCookie(header, url, time);
        if (!cookie) continue;
        // A Domain of one label is a top-level domain: the cookie would go to every site under it.
        // Naming the very host that answered, it is that host's own cookie.
        if (cookie->domain.front() == '.' && cookie->domain.find('.', 1) == std::string::npos) {
            if (cookie->domain.substr(1) != host) continue;
            cookie->domain = host;
        }
        // store comes first so that it runs for every header even once fileChanged is already
        // true.
        fileChanged = store(*cookie, time) || fileChanged;
    }
    // The reply's cookies are one write.
    if (fileChanged) persist();
}

std::optional<std::string> CookieStorage::cookieHeaderFor(const std::string& url) const {
    std::vector<HttpCookie> matching;
    {
        std::lock_guard lock(mutex_);
        const long long time = now();
        for (const HttpCookie& cookie : cookies_)
            if (!expiredAt(cookie, time) && cookieMatchesUrl(cookie, url)) matching.push_back(cookie);
    }
    if (matching.empty()) return std::nullopt;
    // RFC 6265, 5.4: longer paths first; among equal paths the earlier set, which is stored first.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const HttpCookie& a, const HttpCookie& b) { return a.path.size() > b.path.size(); });
    std::string header;
    for (const HttpCookie& cookie : matching) {
        if (!header.empty()) header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

bool CookieStorage::dropExpired(long long time) {
    return std::erase_if(cookies_, [&](const HttpCookie& cookie) { return expiredAt(cookie, time); }) > 0;
}

void CookieStorage::persist() {
    // The result of save is dropped: a failed write leaves the cookies in memory unchanged.
    if (!file_) return;
    std::vector<HttpCookie> kept;
    for (const HttpCookie& cookie : cookies_)
        if (cookie.expires) kept.push_back(cookie);
    file_->save(kept);
}

std::optional<HttpCookie> cookieFromProperties(const nlohmann::json& properties) {
    if (!properties.is_object()) return std::nullopt;
    auto name = textProperty(properties, "Name");
    auto value = textProperty(properties, "Value");
    if (!name || !value || !validName(*name) || !validValue(*value)) return std::nullopt;

    HttpCookie cookie;
    cookie.name = *name;
    cookie.value = *value;
    // An empty or missing Domain falls back to the host of OriginURL; a given Domain is
    // lowercased.
    if (auto domain = textProperty(properties, "Domain"); domain && !domain->empty())
        cookie.domain = asciiLower(*domain);
    else if (auto origin = textProperty(properties, "OriginURL")) cookie.domain = urlHost(*origin);
    // The domain is held to the value rules: no ';' and no control byte.
    if (cookie.domain.empty() || !validValue(cookie.domain)) return std::nullopt;

    // A Path that is present but not text refuses the cookie; an empty one becomes "/", and
    // without one the path is left as HttpCookie sets it.
    if (properties.contains("Path")) {
        auto path = textProperty(properties, "Path");
        if (!path || !validValue(*path)) return std::nullopt;
        cookie.path = path->empty() ? "/" : *path;
    }
    if (auto expires = properties.find("Expires"); expires != properties.end() && expires->is_number()) {
        // ±9.0e18 stays inside the range of long long, which ends near 9.22e18.
        if (expires->is_number_float())  // clamped: a cast out of range would be undefined
            cookie.expires = static_cast<long long>(std::clamp(expires->get<double>(), -9.0e18, 9.0e18));
        else cookie.expires = expires->get<long long>();
    }
    // Any type is read by truthy: "yes" gives true, null gives false.
    if (auto secure = properties.find("Secure"); secure != properties.end()) cookie.secure = truthy(*secure);
    return cookie;
}

}  // namespace platform
