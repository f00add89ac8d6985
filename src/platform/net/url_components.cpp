#include "platform/net/url_components.h"

#include "platform/base/ascii_text.h"

namespace platform {

bool isUrlScheme(std::string_view text) {
    if (text.empty() || !isAsciiAlpha(text[0])) return false;
    for (char c : text)
        if (!isAsciiAlphanumeric(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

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
    parts.scheme = asciiLower(url.substr(0, schemeEnd));
    if (!isUrlScheme(parts.scheme)) return std::nullopt;

    std::string rest = url.substr(schemeEnd + 3);
    if (std::size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    std::string query;
    if (std::size_t mark = rest.find('?'); mark != std::string::npos) {
        query = rest.substr(mark + 1);
        rest.resize(mark);
    }
    std::size_t slash = rest.find('/');
    parts.host = asciiLower(rest.substr(0, slash));
    if (slash != std::string::npos) parts.path = rest.substr(slash);
    if (!percentDecode(parts.path)) return std::nullopt;

    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string item = query.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        std::size_t equals = item.find('=');
        auto name = percentDecode(item.substr(0, equals));
        auto value = percentDecode(equals == std::string::npos ? std::string() : item.substr(equals + 1));
        if (!name || !value) return std::nullopt;
        parts.query.emplace_back(std::move(*name), std::move(*value));
    }
    return parts;
}

std::string formatQuery(const QueryItems& items) {
    std::string out;
    for (const auto& [name, value] : items) {
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

}  // namespace platform
