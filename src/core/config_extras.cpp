// The store's persistence and cache operations that no other part of the client calls.
#include <algorithm>
#include <limits>
#include <string>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/number_text.h"
#include "platform/base/uuid.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/log.h"

namespace {

std::int32_t saturatedInt32(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

// The integer value of a stored entry: a number text by the leading-number rules, a number as it is.
std::int32_t integerValue(const std::optional<nlohmann::json>& value) {
    if (!value) return 0;
    if (value->is_string()) return core::intValue(value->get_ref<const std::string&>());
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number_unsigned())
        return static_cast<std::int32_t>(
            std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<std::int32_t>::max()));
    if (value->is_number()) return saturatedInt32(value->get<double>());
    return 0;
}

// Stores `item` under `key` of a cache made on first save; nullopt removes the entry.
void saveInCache(std::optional<nlohmann::json>& cache, const std::string& key, std::optional<nlohmann::json> item) {
    if (!cache) cache = nlohmann::json::object();
    if (item) (*cache)[key] = std::move(*item);
    else cache->erase(key);
}

std::optional<nlohmann::json> lookInCache(const std::optional<nlohmann::json>& cache, const std::string& key) {
    if (!cache) return nlohmann::json("");  // a cache never made answers the empty text
    auto found = cache->find(key);
    if (found == cache->end()) return std::nullopt;
    return *found;
}

std::string replyKey(std::int32_t commentID, std::int32_t replyID) {
    return std::to_string(commentID) + "_" + std::to_string(replyID);
}

}  // namespace

void Config::checkVersion() const {
    nlohmann::json version = context_.bundle().infoValue("CFBundleVersion");
    std::string text = version.is_string() ? version.get<std::string>() : "(null)";
    double value = version.is_string() ? core::doubleValue(text) : 0;
    platform::log("version:" + text + ",double:" + core::formatFixed(value, 6));
}

std::optional<std::string> Config::getToken() const {
    if (isCookie()) return context_.userDefaults().string("token");
    return AppSettings::Get().DefaultToken;
}

std::optional<std::string> Config::getSecret() const {
    if (isCookie()) return context_.userDefaults().string("secret");
    return AppSettings::Get().DefaultSecret;
}

std::optional<nlohmann::json> Config::getUserInfo() const { return entry("userInfo"); }

std::optional<nlohmann::json> Config::getUserName() const { return entry("username"); }

std::optional<nlohmann::json> Config::getPwd() const { return entry("Password"); }

void Config::saveUID(std::int32_t uid) { saveInteger("uid", uid); }

std::int32_t Config::getUID() const { return integer("uid"); }

void Config::saveIndicate(bool value, const std::string& type) { saveFlag(type, value); }

bool Config::isIndicate(const std::string& key) const { return flag(key); }

void Config::savePostPubNoticeMe(bool value) { saveFlag("isNotice", value); }

bool Config::isPostPubNoticeMe() const { return flag("isNotice"); }

void Config::saveIsPostToMyZone(bool value) { saveFlag("isToMyZone", value); }

bool Config::getIsPostToMyZone() const { return flag("isToMyZone"); }

void Config::savePubPostCatalog(std::int32_t catalog) { saveInteger("PubPostCatalog", catalog); }

std::int32_t Config::getPubPostCatalog() const { return integer("PubPostCatalog"); }

std::string Config::getIOSGuid() {
    platform::UserDefaults& defaults = context_.userDefaults();
    if (std::optional<std::string> stored = defaults.string("guid"); stored && !stored->empty()) return *stored;
    std::string guid = platform::makeUuidString();
    defaults.set("guid", guid);
    defaults.synchronize();
    return guid;
}

void Config::saveMsgCache(std::optional<nlohmann::json> msg, std::int32_t uid) {
    saveInCache(msgs_, std::to_string(uid), std::move(msg));
}

std::optional<nlohmann::json> Config::getMsgCache(std::int32_t uid) const {
    return lookInCache(msgs_, std::to_string(uid));
}

void Config::saveCommentCache(std::optional<nlohmann::json> comment, std::int32_t commentID) {
    saveInCache(comments_, std::to_string(commentID), std::move(comment));
}

std::optional<nlohmann::json> Config::getCommentCache(std::int32_t commentID) const {
    return lookInCache(comments_, std::to_string(commentID));
}

void Config::saveReplyCache(std::optional<nlohmann::json> reply, std::int32_t commentID, std::int32_t replyID) {
    saveInCache(replies_, replyKey(commentID, replyID), std::move(reply));
}

std::optional<nlohmann::json> Config::getReplyCache(std::int32_t commentID, std::int32_t replyID) const {
    return lookInCache(replies_, replyKey(commentID, replyID));
}

void Config::saveInteger(const std::string& key, std::int32_t value) {
    platform::UserDefaults& defaults = context_.userDefaults();
    platform::UserDefaults::Batch oneWrite(defaults);
    defaults.remove(key);
    defaults.set(key, std::to_string(value));
    defaults.synchronize();
}

std::int32_t Config::integer(const std::string& key) const { return integerValue(entry(key)); }
