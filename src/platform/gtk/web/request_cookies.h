#pragma once
// The engine drops a "Cookie" header set on a page load, so the desktop web view puts the cookies
// of that header into its session's cookie store for the length of the request instead. This is
// the one place that decides which cookies that makes.
#include <string>
#include <vector>

#include "platform/net/http_cookie.h"

namespace platform::gtk {

// One session cookie per "name=value" pair of `cookieHeader`, for the host of `requestUrl` alone
// and its very path: a slot of their own, which the page's cookies (written for the cookie domain,
// path "/") never share, and sent to that address only. Pairs without a name or "=" are skipped;
// values are kept exactly as sent.
std::vector<HttpCookie> cookiesForRequest(const std::string& cookieHeader, const std::string& requestUrl);

}  // namespace platform::gtk
