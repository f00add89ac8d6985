#pragma once
// Byte-level text operations shared by every layer: ASCII classes and case, trimming, percent-encoding
// and hexadecimal. Only ASCII counts: a byte above 0x7F is never a letter, a digit or a blank, and
// case never changes it, whatever locale the process runs under (GTK sets the user's). Host names,
// header names and wire bytes thus come out the same on every machine.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isAsciiAlphanumeric(char c) { return isAsciiDigit(c) || isAsciiAlpha(c); }

// The text with "A".."Z" turned into "a".."z"; every other byte as it is.
std::string asciiLower(std::string_view text);

// Equal bytes, except that "A".."Z" match "a".."z".
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// What trimAsciiSpace removes from either end. The default is space and horizontal tab, the blanks of
// header values and cookie strings; header lines as libcurl hands them on also end in CR LF.
inline constexpr std::string_view kSpaceAndTab = " \t";
inline constexpr std::string_view kSpaceTabAndLineEnds = " \t\r\n";

// The text without the bytes of `spaces` at either end.
std::string_view trimAsciiSpace(std::string_view text, std::string_view spaces = kSpaceAndTab);

// The punctuation percentEncode leaves as it is; ASCII letters and digits are always left. The
// unreserved marks of RFC 3986 for a query value or a cookie value; with its reserved marks too for
// the fixed parts of an address, whose delimiters must stay.
inline constexpr std::string_view kUnreservedMarks = "-._~";
inline constexpr std::string_view kUnreservedAndReservedMarks = "-._~:/?#[]@!$&'()*+,;=";

// Every byte but ASCII letters, digits and `keptMarks` as "%XX", in upper-case hexadecimal.
std::string percentEncode(std::string_view bytes, std::string_view keptMarks = kUnreservedMarks);

struct PercentDecoding {
    // A "%" without two hex digits after it: kept as it stands, or the whole text is refused.
    bool keepStrayPercent = false;
    // "+" as a space, the way HTML form bodies write it; else "+" stays "+".
    bool plusIsSpace = false;
};

// Every "%XX" escape (either case) replaced by its byte. nullopt only for a stray "%" that the rules
// do not keep. The bytes are not checked to be UTF-8.
std::optional<std::string> percentDecode(std::string_view text, PercentDecoding rules = {});

// Two hexadecimal digits a byte, high half first.
std::string hexLower(std::string_view bytes);
std::string hexUpper(std::string_view bytes);

// 0..15 for "0".."9", "a".."f" and "A".."F"; -1 for anything else.
int hexDigitValue(char c);

}  // namespace platform
