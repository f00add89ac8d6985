/*
 * Returns the value of the first header named exactly "Cookie" in a load, else nullopt.
 */
#include "support/cookie_header.h"

namespace vorntest {

std::optional<std::string> cookieHeader(const platform::UrlRequest& load) {
    for (const auto& [name, value] : load.headers)
        if (name == "Cookie") return value;
    return std::nullopt;
}

}  // namespace vorntest
