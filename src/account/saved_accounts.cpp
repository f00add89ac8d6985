// The saved accounts (user name -> MD5 of the password, "dicUsers" in the user defaults), the
// keychain values and the login type of the last native login.
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils.h"
#include "platform/launch/launch_context.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kSavedAccountsKey = "dicUsers";
constexpr const char* kLoginTypeKey = "vnlogintype";

}  // namespace

void tarnuVc::getHistoryUserInfo() {
    historyUsers = nlohmann::json::object();
    const std::optional<nlohmann::json> stored =
        platform::LaunchContext::current().userDefaults().object(kSavedAccountsKey);
    // Anything but a dictionary counts as no saved account; the next save replaces it. Only text
    // entries are accounts: every reader takes the hash as text.
    if (!stored || !stored->is_object()) return;
    for (const auto& [name, hash] : stored->items())
        if (hash.is_string()) historyUsers[name] = hash;
}

void tarnuVc::saveHistoryUserInfo(const std::optional<std::string>& name, const std::optional<std::string>& hash) {
    if (!Utils::stringIsEmpty(name) && !Utils::stringIsEmpty(hash)) historyUsers[*name] = *hash;
    platform::UserDefaults& defaults = platform::LaunchContext::current().userDefaults();
    defaults.set(kSavedAccountsKey, historyUsers);
    defaults.synchronize();
}

std::optional<std::string> tarnuVc::getKeyChainVaule(const std::string& key) {
    return platform::LaunchContext::current().keychain().get(key);
}

void tarnuVc::setKeyChainVaule(const std::optional<std::string>& value, const std::string& key) {
    // Nothing removes a keychain value: storing no value leaves the earlier one.
    if (value) platform::LaunchContext::current().keychain().set(key, *value);
}

void tarnuVc::setLogintype(std::int32_t type) { setKeyChainVaule(std::to_string(type), kLoginTypeKey); }
