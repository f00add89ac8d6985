/*
 * Reads and writes the JSON file that holds the cookies with an expiry. load keeps every top-level
 * member other than "cookies" as it stands. Each list entry becomes a cookie only when it parses,
 * passes storable and writes back to exactly the same JSON; other entries are kept in
 * unreadableEntries_ and copied aside once, along with a "cookies" member that is not a list. save
 * rebuilds the file from the given cookies plus the kept entries and members, so what load could
 * not use survives a rewrite. Before any load, those kept parts are empty, and a save writes only
 * the given cookies.
 */
#include "platform/net/cookie_jar_file.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/runtime/log.h"
#include "platform/storage/json_store.h"

namespace platform {

namespace {

constexpr std::string_view kCookieJarStoreName = "cookie storage";
const char* const kCookiesMember = "cookies";

// What a stored cookie may hold: nothing that would break the Cookie header it goes into. Tabs
// may stand in a value, as Set-Cookie lets them through.
bool breaksCookieHeader(std::string_view text, bool allowTab) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes, DEL and ';' are refused, tab only where allowTab holds; bytes from 0x80
        // up pass.
        if ((byte < 0x20 && !(allowTab && c == '\t')) || byte == 0x7F || c == ';') return true;
    }
    return false;
}

bool storable(const HttpCookie& cookie) {
    // expires must be set, so session cookies never reach the file; jarEntryOf dereferences
    // expires, so every cookie it gets has passed this test.
    return !cookie.name.empty() && cookie.name.find('=') == std::string::npos &&
           !breaksCookieHeader(cookie.name, false) && !breaksCookieHeader(cookie.value, true) &&
           !cookie.domain.empty() && !breaksCookieHeader(cookie.domain, false) && !cookie.path.empty() &&
           cookie.path.front() == '/' && cookie.expires.has_value();
}

nlohmann::json jarEntryOf(const HttpCookie& cookie) {
    return {{"name", cookie.name},        {"value", cookie.value},      {"domain", cookie.domain},
            {"path", cookie.path},        {"expires", *cookie.expires}, {"secure", cookie.secure},
            {"httpOnly", cookie.httpOnly}};
}

std::optional<HttpCookie> cookieOfJarEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto text = [&](const char* key) -> const std::string* {
        auto found = entry.find(key);
        // The pointer points into `entry` and is used only while `entry` lives.
        return found != entry.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
    };
    const auto flag = [&](const char* key) -> std::optional<bool> {
        auto found = entry.find(key);
        if (found == entry.end() || !found->is_boolean()) return std::nullopt;
        return found->get<bool>();
    };
    const std::string* name = text("name");
    const std::string* value = text("value");
    const std::string* domain = text("domain");
    const std::string* path = text("path");
    const std::optional<bool> secure = flag("secure");
    const std::optional<bool> httpOnly = flag("httpOnly");
    auto expires = entry.find("expires");
    // Each member must have its exact JSON type: an "expires" of 1.5e9 is a float and refuses the
    // entry.
    if (!name || !value || !domain || !path || !secure || !httpOnly || expires == entry.end() ||
        !expires->is_number_integer())
        return std::nullopt;
    // An unsigned value above the largest long long would not fit the cookie's expiry and is
    // refused before it is read.
    if (expires->is_number_unsigned() &&
        expires->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<long long>::max()})
        return std::nullopt;

    HttpCookie cookie{.name = *name, .value = *value, .domain = *domain, .path = *path};
    cookie.expires = expires->get<long long>();
    cookie.secure = *secure;
    cookie.httpOnly = *httpOnly;
    if (!storable(cookie)) return std::nullopt;
    return cookie;
}

}  // namespace

std::vector<HttpCookie> CookieJarFile::load(long long nowSeconds) {
    LoadedJsonStore loaded = loadJsonStore(file_, kCookieJarStoreName);
    writable_ = loaded.writable;
    // Cleared on each load so that a second load does not add to what the first kept.
    unreadableEntries_ = nlohmann::json::array();
    otherMembers_ = nlohmann::json::object();
    nlohmann::json unreadableParts = nlohmann::json::object();
    std::vector<HttpCookie> cookies;

    for (auto it = loaded.object.begin(); it != loaded.object.end(); ++it) {
        if (it.key() != kCookiesMember) {
            otherMembers_[it.key()] = std::move(it.value());
            continue;
        }
        if (!it.value().is_array()) {
            // Nothing of it can be carried into a rewrite: the file stays as it is for this launch.
            log("cookie storage: the stored cookie list is not a list; the file is left as it stands");
            unreadableParts[kCookiesMember] = it.value();
            // With writable_ false, save writes nothing, so the non-list value is never
            // overwritten.
            writable_ = false;
            continue;
        }
        for (nlohmann::json& entry : it.value()) {
            std::optional<HttpCookie> cookie = cookieOfJarEntry(entry);
            // An entry reads only when writing it back gives it unchanged.
            if (cookie && jarEntryOf(*cookie) == entry) {
                // Entries already expired are dropped without a log line and are gone after the
                // next save.
                if (*cookie->expires > nowSeconds) cookies.push_back(std::move(*cookie));
            } else {
                log("cookie storage: a stored cookie cannot be read; kept as it stands, not sent");
                unreadableEntries_.push_back(std::move(entry));
            }
        }
    }
    if (!unreadableEntries_.empty()) unreadableParts[kCookiesMember] = unreadableEntries_;
    if (!unreadableParts.empty()) copyAsideOnce(file_, unreadableParts, kCookieJarStoreName);
    return cookies;
}

bool CookieJarFile::save(const std::vector<HttpCookie>& cookies) {
    if (!writable_) return false;
    nlohmann::json list = nlohmann::json::array();
    for (const HttpCookie& cookie : cookies)
        if (storable(cookie)) list.push_back(jarEntryOf(cookie));
    // Kept entries follow the stored cookies, in the order load met them.
    for (const nlohmann::json& entry : unreadableEntries_) list.push_back(entry);
    nlohmann::json file = otherMembers_;
    file[kCookiesMember] = std::move(list);
    return saveJsonStore(file_, file, kCookieJarStoreName);
}

}  // namespace platform
