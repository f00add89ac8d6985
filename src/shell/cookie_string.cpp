/*
 * Splits a cookie string into its parts and keeps only the login pairs whose names begin with
 * "sns_", with every space dropped.
 */
#include "shell/cookie_string.h"

#include <string>

namespace shell {

nlohmann::json readCookieString(std::string_view text) {
    nlohmann::json pairs = nlohmann::json::object();
    std::size_t start = 0;
    // The test start <= size keeps the part after the last ";" even when it is empty. That last
    // find gives npos, so start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string part;
        for (const char c : text.substr(start, end - start))
            if (c != ' ') part.push_back(c);
        start = end + 1;

        if (!part.starts_with("sns_")) continue;
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos) continue;
        pairs[part.substr(0, equals)] = part.substr(equals + 1);
    }
    return pairs;
}

}  // namespace shell
