/*
 * Decodes, checks, repairs and encodes UTF-8 on top of the platform's one-character decoder.
 * decodeUtf8At adapts that decoder's result, and the three scanners advance by each step's length,
 * so they agree with the platform on where characters start.
 */
#include "core/utf8.h"

#include "platform/base/utf16.h"

namespace core {

// One decoder for the whole client, so that the system and the platform's text ranges agree on
// what a broken byte is.
Utf8Step decodeUtf8At(std::string_view text, std::size_t pos) {
    const platform::utf16::Character character = platform::utf16::characterAt(text, pos);
    return {character.codePoint, character.byteLength, !character.broken};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = decodeUtf8At(text, pos);
        if (!step.valid) return false;
        pos += step.length;
    }
    return true;
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    // One code point per byte is an upper bound, since every character takes at least one byte.
    codePoints.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = decodeUtf8At(text, pos);
        if (!step.valid) return std::nullopt;
        codePoints.push_back(step.codePoint);
        pos += step.length;
    }
    return codePoints;
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = decodeUtf8At(text, pos);
        if (step.valid) {
            // Valid sequences are copied as their original bytes, not re-encoded.
            out.append(text.substr(pos, step.length));
        } else {
            appendUtf8(out, kReplacementCharacter);
        }
        // An invalid step is one byte long, so a bad byte followed by a good character still keeps
        // that character.
        pos += step.length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // For U+4E2D: 0xE0|0x4 = 0xE4, 0x80|0x38 = 0xB8 and 0x80|0x2D = 0xAD.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace core
