#pragma once
// The engine drops a "Cookie" header set on a page load, so the desktop web view hands the cookies
// of that header to its session's cookie store instead, right before the load. This is the one
// place that decides which cookies that makes.
#include <string>
#include <vector>

#include "platform/net/http_cookie.h"

namespace platform::gtk {

// One session cookie, path "/", per "name=value" pair of `cookieHeader`. They are set for
// `cookieDomain` (e.g. ".vorn.localhost") when the host of `requestUrl` lies under it, else for
// that host alone. Pairs without a name or "=" are skipped; values are kept exactly as sent.
std::vector<HttpCookie> cookiesForRequest(const std::string& cookieHeader, const std::string& requestUrl,
                                          const std::string& cookieDomain);

}  // namespace platform::gtk
