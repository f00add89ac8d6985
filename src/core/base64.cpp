/*
 * Encodes bytes as standard Base64 with '=' padding and optional CRLF line breaks, and decodes it
 * either strictly or leniently. Both decoders first map characters to 6-bit values, then
 * fromSextets packs those into bytes eight bits at a time, so both share one rule for a leftover
 * sextet.
 */
#include "core/base64.h"

#include <array>
#include <cstdint>

namespace core {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character; -1 for anything else.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Bytes of whole groups of sextets; nullopt when a lone sextet is left over (not a byte's worth).
// The spare bits after the last byte are not looked at.
std::optional<std::string> fromSextets(std::string_view values) {
    // One leftover sextet gives only 6 bits, less than a byte. A remainder of 2 or 3 gives 1 or 2
    // bytes; for example, 6 sextets are 36 bits, which make 4 bytes with 4 spare bits.
    if (values.size() % 4 == 1) return std::nullopt;
    std::string bytes;
    bytes.reserve(values.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char value : values) {
        // Older high bits shift out of the 32-bit buffer, but only the 8 bits just above `bits`
        // are read, and `bits` stays below 8 after each byte.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return bytes;
}

}  // namespace

std::string base64Encode(std::string_view bytes, std::size_t lineLength) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // count is 1 to 3 bytes for this group, and the missing bytes are taken as zero.
        const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // A group of count bytes yields count+1 characters, then '=' up to four; for example, 1
        // byte gives two characters and "==".
        for (std::size_t k = 0; k < 4; ++k) text += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3f] : '=';
    }
    // A lineLength of 0 means no breaking, and text of exactly lineLength characters also stays on
    // one line.
    if (lineLength == 0 || text.size() <= lineLength) return text;
    std::string lines;
    lines.reserve(text.size() + text.size() / lineLength * 2);
    for (std::size_t start = 0; start < text.size(); start += lineLength) {
        if (start > 0) lines += "\r\n";
        lines += text.substr(start, lineLength);
    }
    return lines;
}

std::optional<std::string> base64DecodeLenient(std::string_view text) {
    std::string values;
    for (const char c : text) {
        // Lenient decoding stops at the first '=' and skips any other character outside the
        // alphabet, such as spaces or line breaks.
        if (c == '=') break;
        const int value = sextet(c);
        if (value >= 0) values += static_cast<char>(value);
    }
    return fromSextets(values);
}

std::optional<std::string> base64DecodeStrict(std::string_view text) {
    // Strict decoding needs a length that is a multiple of four and strips at most two trailing
    // '='. Any other character outside the alphabet fails, including an '=' earlier in the text.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::string values;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const int value = sextet(text[i]);
        if (value < 0) return std::nullopt;
        values += static_cast<char>(value);
    }
    // For example, "QQ==" gives sextets 16 and 16, which make 12 bits: one byte 65 ('A') with 4
    // spare bits.
    return fromSextets(values);
}

}  // namespace core
