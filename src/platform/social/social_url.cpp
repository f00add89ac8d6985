#include "platform/social/social_url.h"

#include <charconv>

#include "platform/base/utf16.h"

namespace platform {

std::optional<UrlComponents> parseAppUrl(const std::string& url) {
    std::optional<UrlComponents> parts = parseUrl(url);
    if (!parts) return std::nullopt;
    for (const auto& [name, value] : parts->query)
        if (!utf16::isWellFormed(name) || !utf16::isWellFormed(value)) return std::nullopt;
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
    if (*begin == '+') {  // from_chars takes "-" but not "+"
        ++begin;
        if (begin == end || *begin == '-') return std::nullopt;
    }
    int value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

void addOptionalItem(QueryItems& items, const std::string& name, const std::optional<std::string>& value) {
    if (value) items.emplace_back(name, *value);
}

}  // namespace platform
