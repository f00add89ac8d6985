#pragma once
// Values placed into scripts that run in the game page go through here, so that no stored value or
// page-supplied text can end the string literal it sits in and run as script of its own.
#include <string>
#include <string_view>

namespace shell {

// The text as the content of a JavaScript string literal (single- or double-quoted): backslash, both
// quotes, line terminators (including U+2028 and U+2029), "<" (no "</script>") and control characters
// escaped; broken UTF-8 bytes become U+FFFD. Anything else stays byte for byte.
std::string jsStringContent(std::string_view text);

}  // namespace shell
