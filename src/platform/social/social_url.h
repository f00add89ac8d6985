#pragma once
// Reading and writing the addresses through which the social apps answer the application.
#include <optional>
#include <string>

#include "platform/net/url_components.h"

namespace platform {

// An answer address of another app: parseUrl, refused also when a query item does not decode to
// valid UTF-8 (the values travel on as texts, e.g. in notifications).
std::optional<UrlComponents> parseAppUrl(const std::string& url);

// "scheme://location?query"; no "?" when there are no items.
std::string makeAppUrl(const std::string& scheme, const std::string& location, const QueryItems& items);

// The whole value of a query item as a decimal integer (optional sign); nullopt when the item is
// missing or holds anything else.
std::optional<int> integerItem(const UrlComponents& url, const std::string& name);

// An app's scheme as its answer addresses carry it: ASCII letters in lower case.
std::string lowerCaseScheme(std::string scheme);

// Query items only for present values.
void addOptionalItem(QueryItems& items, const std::string& name, const std::optional<std::string>& value);

}  // namespace platform
