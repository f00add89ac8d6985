// The store's persistence and cache operations that no other part of the client calls.
#include <string>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/json_number.h"
#include "core/number_text.h"
#include "platform/base/uuid.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/log.h"

namespace {

// Stores `item` under `key` of a cache made on first save; nullopt removes the entry.
void saveInCache(std::optional<nlohmann::json>& cache, const std::string& key, std::optional<nlohmann::json> item) {
    // The first save makes an empty object even when it only removes, so from then on the getter
    // answers nullopt instead of the empty text.
    if (!cache) cache = nlohmann::json::object();
    // An existing entry under the key is overwritten; erasing a key that is not there does
    // nothing.
    if (item) (*cache)[key] = std::move(*item);
    else cache->erase(key);
}

std::optional<nlohmann::json> lookInCache(const std::optional<nlohmann::json>& cache, const std::string& key) {
    if (!cache) return nlohmann::json("");  // a cache never made answers the empty text
    auto found = cache->find(key);
    // Once the cache exists, an id with no entry gives nullopt, which differs from the "" a cache
    // never made gives.
    if (found == cache->end()) return std::nullopt;
    return *found;
}

std::string replyKey(std::int32_t commentID, std::int32_t replyID) {
    // Joins both ids with an underscore: comment 12 and reply 3 give "12_3", and a negative id
    // keeps its sign, so -1 and 2 give "-1_2".
    return std::to_string(commentID) + "_" + std::to_string(replyID);
}

}  // namespace

void Config::checkVersion() const {
    nlohmann::json version = context_.bundle().infoValue("CFBundleVersion");
    // A missing value, or one that is not text, is logged as "(null)" with the value 0.
    std::string text = version.is_string() ? version.get<std::string>() : "(null)";
    double value = version.is_string() ? core::doubleValue(text) : 0;
    platform::log("version:" + text + ",double:" + core::formatFixed(value, 6));
}

std::optional<std::string> Config::getToken() const {
    // While logged in, the stored token is returned even when it is absent (nullopt); the built-in
    // default is used only while the flag is not "1".
    if (isCookie()) return context_.userDefaults().string("token");
    return AppSettings::Get().DefaultToken;
}

std::optional<std::string> Config::getSecret() const {
    // Same rule as getToken(): a logged-in user with no stored "secret" gets nullopt, not the
    // default.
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
    // An empty stored text counts as absent, so a new guid takes its place.
    if (std::optional<std::string> stored = defaults.string("guid"); stored && !stored->empty()) return *stored;
    std::string guid = platform::makeUuidString();
    // The new guid is stored and synchronised at once, so later calls return this same value.
    defaults.set("guid", guid);
    defaults.synchronize();
    return guid;
}

void Config::saveMsgCache(std::optional<nlohmann::json> msg, std::int32_t uid) {
    // The uid becomes a decimal text key, so uid 42 is stored under "42".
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
    // Each comment and reply pair gets its own entry in the single replies_ object, keyed by
    // replyKey().
    saveInCache(replies_, replyKey(commentID, replyID), std::move(reply));
}

std::optional<nlohmann::json> Config::getReplyCache(std::int32_t commentID, std::int32_t replyID) const {
    return lookInCache(replies_, replyKey(commentID, replyID));
}

// The number is stored as its decimal text, so -5 becomes "-5", in the same way the flags are
// stored as "1" and "0".
void Config::saveInteger(const std::string& key, std::int32_t value) { replaceText(key, std::to_string(value)); }

std::int32_t Config::integer(const std::string& key) const {
    // A stored number text by the leading-number rules, a number as it is; 0 when absent.
    const std::optional<nlohmann::json> value = entry(key);
    return value ? core::jsonInt32(*value) : 0;
}
