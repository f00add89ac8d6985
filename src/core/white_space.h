#pragma once

#include <string_view>

namespace core {

// The platform's white-space-and-newline set: general category Z, U+0009..U+000D and U+0085.
bool isWhiteSpaceOrNewline(char32_t codePoint);

// The text without white space and line ends at either end. Invalid UTF-8 is never trimmed.
std::string_view trimWhiteSpaceAndNewlines(std::string_view text);

// The text from its first character that is not white space or a line end.
std::string_view skipLeadingWhiteSpace(std::string_view text);

}  // namespace core
