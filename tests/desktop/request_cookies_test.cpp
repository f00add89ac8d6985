// Which cookies a page load's "Cookie" header becomes in the web view's cookie store.
#include <gtest/gtest.h>

#include "platform/gtk/web/request_cookies.h"

using platform::gtk::cookiesForRequest;

namespace {

TEST(RequestCookies, PairsBecomeSessionCookiesOfThatAddressAloneWithValuesAsSent) {
    auto cookies = cookiesForRequest("sns_uid=1001; sns_auth=a%2Bb%3D=; sns_nickname=中;broken; =nameless; sns_e=",
                                     "http://WWW.vorn.localhost:18780/server/tarnu-1.html?x=/y#z");
    ASSERT_EQ(cookies.size(), 4u);
    EXPECT_EQ(cookies[0].name, "sns_uid");
    EXPECT_EQ(cookies[0].value, "1001");
    EXPECT_EQ(cookies[1].value, "a%2Bb%3D=");  // only the first "=" separates
    EXPECT_EQ(cookies[2].value, "中");
    EXPECT_EQ(cookies[3].name, "sns_e");
    EXPECT_EQ(cookies[3].value, "");
    // A slot the page's own cookies (the cookie domain, path "/") never share.
    for (const auto& cookie : cookies) {
        EXPECT_EQ(cookie.domain, "www.vorn.localhost");
        EXPECT_EQ(cookie.path, "/server/tarnu-1.html");
        EXPECT_FALSE(cookie.expires);
    }
}

TEST(RequestCookies, ThePathIsTheAddresssOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.vorn.localhost", "/"},
        {"http://www.vorn.localhost?x=/a", "/"},
        {"https://127.0.0.1:8080/a/b/", "/a/b/"},
        {"http://www.vorn.localhost/a#/b", "/a"},
    };
    for (const auto& [url, path] : cases) {
        auto cookies = cookiesForRequest("a=1", url);
        ASSERT_EQ(cookies.size(), 1u) << url;
        EXPECT_EQ(cookies[0].path, path) << url;
    }
    EXPECT_TRUE(cookiesForRequest("a=1", "not an address").empty());
}

}  // namespace
