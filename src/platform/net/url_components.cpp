/*
 * Splits absolute addresses into scheme, host, path and decoded query items, and builds query
 * strings back. parseUrl refuses controls and spaces first, then peels fragment, query and path
 * off the part after "://". percentDecode checks the path's escapes and decodes every query name
 * and value, failing the whole parse on a bad escape. percentEncode and formatQuery go the other
 * way, escaping each byte outside the unreserved set.
 */
#include "platform/net/url_components.h"

#include <cctype>

namespace platform {

namespace {

bool isUnreserved(unsigned char c) {
    // Takes unsigned char so bytes above 0x7F are valid arguments to std::isalnum.
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' needs two more characters: "%4" at the end fails, "%41" gives "A".
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool validScheme(const std::string& scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (unsigned char c : scheme)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

std::optional<std::string> UrlComponents::queryValue(const std::string& name) const {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return std::nullopt;
}

std::optional<UrlComponents> parseUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;

    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    UrlComponents parts;
    parts.scheme = lower(url.substr(0, schemeEnd));
    if (!validScheme(parts.scheme)) return std::nullopt;

    std::string rest = url.substr(schemeEnd + 3);
    // The fragment is cut before '?' is looked for, so a '?' inside it starts no query.
    if (std::size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    std::string query;
    if (std::size_t mark = rest.find('?'); mark != std::string::npos) {
        query = rest.substr(mark + 1);
        rest.resize(mark);
    }
    std::size_t slash = rest.find('/');
    // The host keeps any user info and port as written.
    parts.host = lower(rest.substr(0, slash));
    if (slash != std::string::npos) parts.path = rest.substr(slash);
    // The path is only checked for decodable escapes; it is stored undecoded.
    if (!percentDecode(parts.path)) return std::nullopt;

    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string item = query.substr(start, end - start);
        start = end + 1;
        // Empty items from "&&" or a trailing '&' are skipped; an item without '=' gets an empty
        // value.
        if (item.empty()) continue;
        std::size_t equals = item.find('=');
        auto name = percentDecode(item.substr(0, equals));
        auto value = percentDecode(equals == std::string::npos ? std::string() : item.substr(equals + 1));
        if (!name || !value) return std::nullopt;
        parts.query.emplace_back(std::move(*name), std::move(*value));
    }
    return parts;
}

std::string percentEncode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble, then low: byte 0x2F becomes "%2F".
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string formatQuery(const QueryItems& items) {
    std::string out;
    for (const auto& [name, value] : items) {
        // '=' is written for every item, so an empty value comes out as "name=".
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

}  // namespace platform
