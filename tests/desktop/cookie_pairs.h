#pragma once
// The pairs of a cookie text, as the desktop tests read a Cookie header or document.cookie.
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

}  // namespace desktoptest
