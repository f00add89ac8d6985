#pragma once
// Which URLs the client may hand to other programs. Addresses that could run code or read local
// data in whatever opens them (about:, data:, blob:, javascript:, file:) never leave, whatever the
// allow-list says; everything else only when its scheme is listed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The URL's scheme in lower case; nullopt when it does not start with a well-formed one.
std::optional<std::string> urlScheme(std::string_view url);

bool mayOpenExternally(std::string_view url, const std::vector<std::string>& allowedSchemes);

}  // namespace platform
