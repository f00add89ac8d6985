#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Lengths and cuts in UTF-16 code units, the unit the platform's texts count in (length limits of
// text fields, truncation): the system's view of platform/base/utf16.h, which does the counting. A
// character above U+FFFF is two units; each broken byte of invalid UTF-8 counts as one unit, as the
// U+FFFD that replaces it would.

std::size_t utf16Length(std::string_view utf8);

// Bytes of the longest prefix of at most `maxUnits` units that ends on a character boundary: never
// inside a surrogate pair, never inside a UTF-8 sequence.
std::size_t utf16PrefixBytes(std::string_view utf8, std::size_t maxUnits);

// The text cut to at most `maxUnits` units; always valid UTF-8 (broken bytes become U+FFFD).
std::string utf16Prefix(std::string_view utf8, std::size_t maxUnits);

}  // namespace core
