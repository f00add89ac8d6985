#pragma once
// The login a page load carried: its "Cookie" header.
#include <optional>
#include <string>

#include "platform/web/web_view.h"

namespace vorntest {

// The load's "Cookie" header; nullopt when it has none.
std::optional<std::string> cookieHeader(const platform::UrlRequest& load);

}  // namespace vorntest
