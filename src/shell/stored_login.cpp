/*
 * Reads login values from Config's user info, keeping text values only, and treats the login as
 * present when sns_auth exists and is not "deleted".
 */
#include "shell/stored_login.h"

#include "core/config.h"

namespace shell {

std::optional<std::string> storedLoginValue(const std::string& key) {
    const std::optional<nlohmann::json> value = Config::Instance().getUserInfoByKey(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool hasStoredLogin() {
    const std::optional<std::string> auth = storedLoginValue("sns_auth");
    return auth && *auth != "deleted";
}

}  // namespace shell
