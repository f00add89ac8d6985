// Which cookies a page load's "Cookie" header becomes in the web view's cookie store.
#include <gtest/gtest.h>

#include "platform/gtk/web/request_cookies.h"

using platform::gtk::cookiesForRequest;

namespace {

TEST(RequestCookies, PairsBecomeSessionCookiesOfTheCookieDomainWithValuesAsSent) {
    auto cookies = cookiesForRequest("sns_uid=1001; sns_auth=a%2Bb%3D=; sns_nickname=中;broken; =nameless; sns_e=",
                                     "http://www.vorn.localhost:18780/server/tarnu-1.html", ".vorn.localhost");
    ASSERT_EQ(cookies.size(), 4u);
    EXPECT_EQ(cookies[0].name, "sns_uid");
    EXPECT_EQ(cookies[0].value, "1001");
    EXPECT_EQ(cookies[1].value, "a%2Bb%3D=");  // only the first "=" separates
    EXPECT_EQ(cookies[2].value, "中");
    EXPECT_EQ(cookies[3].name, "sns_e");
    EXPECT_EQ(cookies[3].value, "");
    for (const auto& cookie : cookies) {
        EXPECT_EQ(cookie.domain, ".vorn.localhost");
        EXPECT_EQ(cookie.path, "/");
        EXPECT_FALSE(cookie.expires);
    }
}

TEST(RequestCookies, TheDomainIsTheCookieDomainOnlyForHostsUnderIt) {
    struct Case {
        const char* url;
        const char* cookieDomain;
        const char* domain;  // nullptr: no cookies at all
    } cases[] = {
        {"http://www.vorn.localhost/x", ".vorn.localhost", ".vorn.localhost"},
        {"http://vorn.localhost/x", ".vorn.localhost", ".vorn.localhost"},
        {"https://WWW.Vorn.Localhost:443/x", "vorn.localhost", ".vorn.localhost"},
        {"http://evilvorn.localhost/x", ".vorn.localhost", "evilvorn.localhost"},
        {"http://vorn.localhost.evil.example/x", ".vorn.localhost", "vorn.localhost.evil.example"},
        {"http://127.0.0.1:8080/x", ".vorn.localhost", "127.0.0.1"},
        {"http://www.vorn.localhost/x", "", "www.vorn.localhost"},
        {"not an address", ".vorn.localhost", nullptr},
    };
    for (const auto& c : cases) {
        auto cookies = cookiesForRequest("a=1", c.url, c.cookieDomain);
        if (!c.domain) {
            EXPECT_TRUE(cookies.empty()) << c.url;
            continue;
        }
        ASSERT_EQ(cookies.size(), 1u) << c.url;
        EXPECT_EQ(cookies[0].domain, c.domain) << c.url << " / " << c.cookieDomain;
    }
}

}  // namespace
