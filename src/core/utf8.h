#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// One step of UTF-8 decoding. A byte that does not start a well-formed sequence is invalid on its own:
// each broken byte stands for one U+FFFD, the convention the platform layer's text ranges count by.
struct Utf8Step {
    char32_t codePoint;  // U+FFFD when !valid
    std::size_t length;  // bytes consumed; 1 when !valid
    bool valid;
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character starting at `pos` (pos < text.size()). Overlong forms, encoded surrogates and
// values above U+10FFFF are invalid.
Utf8Step decodeUtf8At(std::string_view text, std::size_t pos);

bool isValidUtf8(std::string_view text);

// The code points of a valid UTF-8 text; nullopt for invalid input.
std::optional<std::u32string> decodeUtf8(std::string_view text);

// The text with every broken byte replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace core
