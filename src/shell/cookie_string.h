#pragma once
// The page's cookie string (the form of document.cookie) read for the login's "sns_" pairs.
#include <string_view>

#include <nlohmann/json.hpp>

namespace shell {

// An object of the string's "sns_" pairs, name to value. Parts are split at ";"; every space
// (U+0020) is removed from a part; a part that does not begin with "sns_" or holds no "=" is
// skipped; name and value are split at the first "=", so a value such as "abc==" stays whole; a
// later part of a name replaces an earlier one. Values are kept as they stand, not decoded.
nlohmann::json readCookieString(std::string_view text);

}  // namespace shell
