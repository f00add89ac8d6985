/*
 * Byte-by-byte helpers in which only ASCII bytes are ever classified or recased. One
 * appendHexByte, fed either digit table, writes the two hex digits for hexLower, hexUpper and the
 * escapes of percentEncode. percentDecode reads escapes back through hexDigitValue.
 */
#include "platform/base/ascii_text.h"

namespace platform {

namespace {

// Only 'A'..'Z' move. Bytes above 0x7F fail both comparisons whatever the signedness of char, so
// they pass through unchanged.
constexpr char lowerAsciiByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr char kLowerHexDigits[17] = "0123456789abcdef";
constexpr char kUpperHexDigits[17] = "0123456789ABCDEF";

void appendHexByte(std::string& out, char c, const char (&digits)[17]) {
    const auto byte = static_cast<unsigned char>(c);
    // High nibble first: byte 0x3C gives "3c" or "3C".
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

std::string hexWithDigits(std::string_view bytes, const char (&digits)[17]) {
    std::string out;
    out.reserve(2 * bytes.size());
    for (const char c : bytes) appendHexByte(out, c, digits);
    return out;
}

}  // namespace

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAsciiByte(c);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAsciiByte(a[i]) != lowerAsciiByte(b[i])) return false;
    return true;
}

std::string_view trimAsciiSpace(std::string_view text, std::string_view spaces) {
    const std::size_t first = text.find_first_not_of(spaces);
    // An empty or all-blank text gives an empty view at its end, still pointing into `text`. For
    // example, "  " gives "".
    if (first == std::string_view::npos) return text.substr(text.size());
    // Both ends are cut, so " a b\t" gives "a b"; inner blanks stay.
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::string percentEncode(std::string_view bytes, std::string_view keptMarks) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // With the default marks, a space becomes "%20" and "/" becomes "%2F". A byte above 0x7F
        // is always escaped.
        if (isAsciiAlphanumeric(c) || keptMarks.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            appendHexByte(out, c, kUpperHexDigits);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text, PercentDecoding rules) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // The escape needs two bytes after the '%', so a "%4" at the very end counts as stray.
            // For example, "a%41" gives "aA", while "%zz" gives nullopt unless keepStrayPercent is
            // set, in which case it stays "%zz".
            const bool room = i + 2 < text.size();
            const int high = room ? hexDigitValue(text[i + 1]) : -1;
            const int low = room ? hexDigitValue(text[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
            if (!rules.keepStrayPercent) return std::nullopt;
        }
        // Escapes are handled first, so "%2B" decodes to '+' even when plusIsSpace turns a literal
        // '+' into a space.
        out += c == '+' && rules.plusIsSpace ? ' ' : c;
    }
    return out;
}

std::string hexLower(std::string_view bytes) { return hexWithDigits(bytes, kLowerHexDigits); }

std::string hexUpper(std::string_view bytes) { return hexWithDigits(bytes, kUpperHexDigits); }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace platform
