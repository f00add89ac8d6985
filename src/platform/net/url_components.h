#pragma once
// The parts of an absolute "scheme://host/path?query" address, with its query as decoded items.
// Used where the platform reads addresses that other apps hand to the application.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using QueryItems = std::vector<std::pair<std::string, std::string>>;

struct UrlComponents {
    std::string scheme;  // lower case
    std::string host;    // lower case
    std::string path;    // as written, "" or starting with "/"
    QueryItems query;    // percent-decoded, in order; "+" stays "+"

    // The value of the first query item of that name; nullopt when there is none.
    std::optional<std::string> queryValue(const std::string& name) const;
};

// nullopt unless the text is "scheme://authority[/path][?query][#fragment]" with a valid scheme,
// no control characters or spaces, and escapes that decode ("%" followed by two hex digits).
std::optional<UrlComponents> parseUrl(const std::string& url);

// "name=value&..." with every byte but letters, digits and "-._~" percent-encoded.
std::string formatQuery(const QueryItems& items);

// Percent-encodes every byte but ASCII letters, digits and "-._~".
std::string percentEncode(const std::string& text);

}  // namespace platform
