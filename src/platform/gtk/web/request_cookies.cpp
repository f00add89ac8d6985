#include "platform/gtk/web/request_cookies.h"

#include <string_view>

#include "platform/base/ascii_text.h"

namespace platform::gtk {

namespace {

// The path of an address, without its query and fragment; "/" when it has none.
std::string pathOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "/";
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::size_t slash = rest.find('/');
    return slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
}

}  // namespace

std::vector<HttpCookie> cookiesForRequest(const std::string& cookieHeader, const std::string& requestUrl) {
    std::vector<HttpCookie> cookies;
    const std::string host = urlHost(requestUrl);
    if (host.empty()) return cookies;
    const std::string path = pathOf(requestUrl);
    std::string_view rest = cookieHeader;
    while (!rest.empty()) {
        std::size_t end = rest.find(';');
        std::string_view pair = trimAsciiSpace(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view name = trimAsciiSpace(pair.substr(0, equals));
        if (name.empty()) continue;
        HttpCookie cookie;
        cookie.name = std::string(name);
        cookie.value = std::string(trimAsciiSpace(pair.substr(equals + 1)));
        cookie.domain = host;  // host-only: no leading dot
        cookie.path = path;
        cookies.push_back(std::move(cookie));
    }
    return cookies;
}

}  // namespace platform::gtk
