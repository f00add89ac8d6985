/*
 * Decides whether an address may leave the client: urlScheme takes and lower-cases the text before
 * the first ':', and mayOpenExternally refuses a fixed set of schemes before checking the caller's
 * allow-list without case.
 */
#include "platform/net/url_open_policy.h"

#include <algorithm>

#include "platform/base/ascii_text.h"
#include "platform/net/url_components.h"

namespace platform {

std::optional<std::string> urlScheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || !isUrlScheme(url.substr(0, colon))) return std::nullopt;
    return asciiLower(url.substr(0, colon));
}

bool mayOpenExternally(std::string_view url, const std::vector<std::string>& allowedSchemes) {
    static constexpr std::string_view kNever[] = {"about", "data", "blob", "javascript", "file"};
    auto scheme = urlScheme(url);
    if (!scheme) return false;
    // The fixed refusal comes first, so listing "javascript" in allowedSchemes still fails.
    if (std::find(std::begin(kNever), std::end(kNever), *scheme) != std::end(kNever)) return false;
    return std::any_of(allowedSchemes.begin(), allowedSchemes.end(),
                       [&](const std::string& allowed) { return equalsIgnoringAsciiCase(allowed, *scheme); });
}

}  // namespace platform
