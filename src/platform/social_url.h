#pragma once
// Reading and writing the addresses through which the social apps answer the application.
#include <optional>
#include <string>

#include "platform/url_components.h"

namespace platform {

// "scheme://location?query"; no "?" when there are no items.
std::string makeAppUrl(const std::string& scheme, const std::string& location, const QueryItems& items);

// The whole value of a query item as a decimal integer (optional sign); nullopt when the item is
// missing or holds anything else.
std::optional<int> integerItem(const UrlComponents& url, const std::string& name);

// Query items only for present values.
void addOptionalItem(QueryItems& items, const std::string& name, const std::optional<std::string>& value);

}  // namespace platform
