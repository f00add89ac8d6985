#pragma once
// The pairs of a cookie text, as the desktop tests read a Cookie header or document.cookie, and the
// login values among them.
#include <algorithm>
#include <string>
#include <vector>

namespace desktoptest {

// The "name=value" pairs of a cookie text ("a=1; b=2"), in their order.
inline std::vector<std::string> cookiePairs(const std::string& text) {
    std::vector<std::string> pairs;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        if (!pair.empty()) pairs.push_back(pair);
        at = end + 1;
    }
    return pairs;
}

// The pairs of a cookie text that hold a login value: one of the login's names with a value other
// than what a logout leaves ('' between apostrophes, or nothing).
inline std::vector<std::string> loginValuesIn(const std::string& text) {
    static const std::vector<std::string> kLoginNames = {"sns_uid", "sns_user", "sns_auth", "sns_syninfo",
                                                         "sns_nickname"};
    std::vector<std::string> found;
    for (const std::string& pair : cookiePairs(text)) {
        const std::size_t equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        if (std::find(kLoginNames.begin(), kLoginNames.end(), name) != kLoginNames.end() && value != "''" &&
            !value.empty())
            found.push_back(pair);
    }
    return found;
}

}  // namespace desktoptest
