#include "platform/gtk/web/request_cookies.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::gtk {

namespace {

std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The domain the cookies go to: the configured cookie domain when the host lies under it.
std::string cookieDomainFor(const std::string& host, const std::string& cookieDomain) {
    std::string domain = lowered(cookieDomain);
    std::string bare = domain.starts_with('.') ? domain.substr(1) : domain;
    if (bare.empty()) return host;
    if (host == bare || host.ends_with("." + bare)) return "." + bare;
    return host;
}

}  // namespace

std::vector<HttpCookie> cookiesForRequest(const std::string& cookieHeader, const std::string& requestUrl,
                                          const std::string& cookieDomain) {
    std::vector<HttpCookie> cookies;
    std::string host = urlHost(requestUrl);
    if (host.empty()) return cookies;
    std::string domain = cookieDomainFor(host, cookieDomain);
    std::string_view rest = cookieHeader;
    while (!rest.empty()) {
        std::size_t end = rest.find(';');
        std::string_view pair = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view name = trimmed(pair.substr(0, equals));
        if (name.empty()) continue;
        HttpCookie cookie;
        cookie.name = std::string(name);
        cookie.value = std::string(trimmed(pair.substr(equals + 1)));
        cookie.domain = domain;
        cookie.path = std::string("/");  // assigning the literal trips a false GCC 12 overflow warning
        cookies.push_back(std::move(cookie));
    }
    return cookies;
}

}  // namespace platform::gtk
