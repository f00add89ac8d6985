/*
 * characterAt decodes one well-formed UTF-8 sequence, or else marks one broken byte. Every other
 * function walks the text with it, adding byteLength to move on and units to count. This gives one
 * unit per broken byte or BMP character and two per character above U+FFFF. byteSpan and replace
 * build their ranges on byteOffset and length.
 */
#include "platform/base/utf16.h"

namespace platform::utf16 {

Character characterAt(std::string_view text, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // A broken result is always one byte long, so a walk resumes at the very next byte and
    // decoding resynchronises there.
    const Character broken{pos, 1, 1, 0xFFFD, true};
    std::size_t length = 0;
    char32_t cp = 0, minimum = 0;
    if (lead < 0x80) return {pos, 1, 1, lead, false};
    // A lead byte of 0x80..0xBF (a lone continuation) or 0xF8..0xFF matches none of these forms
    // and is broken.
    if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07, minimum = 0x10000;
    else return broken;
    // A sequence cut short by the end of the text is broken.
    if (pos + length > text.size()) return broken;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return broken;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // For example, the overlong C0 80 decodes to 0, below the minimum of 0x80. ED A0 80 decodes to
    // the surrogate 0xD800. Both are broken.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return broken;
    return {pos, length, cp > 0xFFFF ? 2u : 1u, cp, false};
}

std::vector<Character> characters(std::string_view utf8) {
    std::vector<Character> out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        out.push_back(characterAt(utf8, pos));
        pos += out.back().byteLength;
    }
    return out;
}

bool isWellFormed(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Character c = characterAt(utf8, pos);
        if (c.broken) return false;
        pos += c.byteLength;
    }
    return true;
}

std::size_t length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        Character c = characterAt(utf8, pos);
        units += c.units;
        pos += c.byteLength;
    }
    return units;
}

std::size_t byteOffset(std::string_view utf8, std::size_t units) {
    std::size_t seen = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        Character c = characterAt(utf8, pos);
        // Stops before a character that would cross `units`. For "a😀" with units 2, 'a' takes 1
        // unit and the emoji would reach 3, so the result is byte 1.
        if (seen + c.units > units) return pos;
        seen += c.units;
        pos += c.byteLength;
    }
    return utf8.size();
}

ByteSpan byteSpan(std::string_view utf8, std::size_t location, std::size_t count) {
    const std::size_t begin = byteOffset(utf8, location);
    // location + count saturates at the largest size_t instead of wrapping to a small end.
    const std::size_t endUnits = location + count < location ? static_cast<std::size_t>(-1) : location + count;
    std::size_t end = byteOffset(utf8, endUnits);
    // A range ending inside a pair takes the whole pair.
    if (end < utf8.size() && length(utf8.substr(0, end)) < endUnits) end += characterAt(utf8, end).byteLength;
    return {begin, end < begin ? begin : end};
}

std::string replace(std::string_view utf8, std::size_t location, std::size_t count, std::string_view with) {
    const ByteSpan span = byteSpan(utf8, location, count);
    std::string out;
    // The reserve is exact: the old size, minus the removed bytes, plus the inserted ones.
    out.reserve(utf8.size() - (span.end - span.begin) + with.size());
    out.append(utf8.substr(0, span.begin)).append(with).append(utf8.substr(span.end));
    return out;
}

}  // namespace platform::utf16
