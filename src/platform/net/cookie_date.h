#pragma once
// Dates of the Expires cookie attribute, read the lenient way browsers read them.
#include <optional>
#include <string_view>

namespace platform {

// Seconds since 1970 (UTC) of an Expires date: RFC 1123 ("Sun, 06 Nov 1994 08:49:37 GMT"),
// RFC 850 ("Sunday, 06-Nov-94 08:49:37 GMT"), asctime ("Sun Nov  6 08:49:37 1994") and their
// common variants. nullopt when the text is not a date.
std::optional<long long> parseCookieDate(std::string_view text);

}  // namespace platform
