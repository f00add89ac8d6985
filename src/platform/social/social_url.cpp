/*
 * Helpers for the SDKs' app-URL answers: parseAppUrl wraps parseUrl and rejects query text that is
 * not well-formed UTF-8, makeAppUrl assembles scheme, location and query, and integerItem reads a
 * query value as a whole int.
 */
#include "platform/social/social_url.h"

#include <charconv>
#include <cstdint>

namespace platform {

namespace {

bool isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; any other
        // lead byte is rejected.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead's payload bits, 0x1f for a 2-byte lead: C3 A9 gives 0x03, then
        // 0x03<<6|0x29 = 0xE9.
        std::uint32_t code = length == 1 ? c : c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = code << 6 | (next & 0x3f);
        }
        static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms such as C0 80 (code 0, below 0x80), codes past 0x10FFFF and
        // UTF-16 surrogates.
        if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::optional<UrlComponents> parseAppUrl(const std::string& url) {
    std::optional<UrlComponents> parts = parseUrl(url);
    if (!parts) return std::nullopt;
    for (const auto& [name, value] : parts->query)
        if (!isValidUtf8(name) || !isValidUtf8(value)) return std::nullopt;
    return parts;
}

std::string makeAppUrl(const std::string& scheme, const std::string& location, const QueryItems& items) {
    std::string url = scheme + "://" + location;
    if (!items.empty()) url += "?" + formatQuery(items);
    return url;
}

std::optional<int> integerItem(const UrlComponents& url, const std::string& name) {
    std::optional<std::string> text = url.queryValue(name);
    if (!text || text->empty()) return std::nullopt;
    const char* begin = text->data();
    const char* end = begin + text->size();
    // A lone "+" or "+-5" is refused; "+5" reads as 5.
    if (*begin == '+') {  // from_chars takes "-" but not "+"
        ++begin;
        if (begin == end || *begin == '-') return std::nullopt;
    }
    int value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    // Out-of-range numbers and trailing characters, as in "5x", give no value.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string lowerCaseScheme(std::string scheme) {
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme;
}

void addOptionalItem(QueryItems& items, const std::string& name, const std::optional<std::string>& value) {
    // An absent value adds no item; an empty string still adds one.
    if (value) items.emplace_back(name, *value);
}

}  // namespace platform
