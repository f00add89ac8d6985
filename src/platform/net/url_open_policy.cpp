#include "platform/net/url_open_policy.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<std::string> urlScheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    return lower(scheme);
}

bool mayOpenExternally(std::string_view url, const std::vector<std::string>& allowedSchemes) {
    static constexpr std::string_view kNever[] = {"about", "data", "blob", "javascript", "file"};
    auto scheme = urlScheme(url);
    if (!scheme) return false;
    if (std::find(std::begin(kNever), std::end(kNever), *scheme) != std::end(kNever)) return false;
    return std::any_of(allowedSchemes.begin(), allowedSchemes.end(),
                       [&](const std::string& allowed) { return lower(allowed) == *scheme; });
}

}  // namespace platform
