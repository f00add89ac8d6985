/*
 * Stores JSON objects in the launch context's user defaults and reads them back, under a key built
 * from a type number and an id; each save is synchronized at once.
 */
#include "core/utils.h"
#include "platform/launch/launch_context.h"

namespace {

// Type 3 and id "42" give the key "detail-3-42", so the same pair finds what saveCache stored.
std::string cacheKey(std::int32_t type, const std::string& id) { return "detail-" + std::to_string(type) + "-" + id; }

}  // namespace

void Utils::saveCache(std::int32_t type, const std::string& id, const nlohmann::json& object) {
    platform::UserDefaults& defaults = platform::LaunchContext::current().userDefaults();
    defaults.set(cacheKey(type, id), object);
    defaults.synchronize();
}

std::optional<nlohmann::json> Utils::getCache(std::int32_t type, const std::string& id) {
    return platform::LaunchContext::current().userDefaults().object(cacheKey(type, id));
}
