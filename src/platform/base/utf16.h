#pragma once
// Offsets and lengths in UTF-16 code units, the unit the platform's text ranges count in (text field
// edits). Invalid UTF-8 counts one unit per broken byte, as the U+FFFD that stands for it would.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utf16 {

struct Character {
    std::size_t byteOffset = 0;  // where it starts in the UTF-8 text
    std::size_t byteLength = 0;
    std::size_t units = 0;   // 1, or 2 for a character above U+FFFF
    char32_t codePoint = 0;  // U+FFFD for a broken byte
    bool broken = false;     // a byte that starts no well-formed sequence
};

// The character starting at `pos` (pos < utf8.size()): a well-formed sequence, or one broken byte.
// Overlong forms, encoded surrogates and values above U+10FFFF are broken.
Character characterAt(std::string_view utf8, std::size_t pos);

// The characters of a UTF-8 text, in order.
std::vector<Character> characters(std::string_view utf8);

// Whether the UTF-8 text has no broken byte.
bool isWellFormed(std::string_view utf8);

std::size_t length(std::string_view utf8);

// The byte offset of the character boundary at or before `units`; never inside a surrogate pair or a
// UTF-8 sequence. Past the end gives the text's size.
std::size_t byteOffset(std::string_view utf8, std::size_t units);

// The bytes of the units [location, location + count), the range first clamped to the text and
// widened to whole characters: a range that starts or ends inside a surrogate pair takes the pair.
struct ByteSpan {
    std::size_t begin = 0, end = 0;
};
ByteSpan byteSpan(std::string_view utf8, std::size_t location, std::size_t count);

// The text with the units [location, location + count) replaced, the range taken as byteSpan does.
std::string replace(std::string_view utf8, std::size_t location, std::size_t count, std::string_view with);

}  // namespace platform::utf16
