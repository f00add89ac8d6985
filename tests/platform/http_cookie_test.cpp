// Cookies from Set-Cookie headers: domain matching, default path, expiry forms and garbage.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/http_cookie.h"

using platform::HttpCookie;
using platform::parseSetCookie;

namespace {

// Feeds single Set-Cookie headers to parseSetCookie at a fixed current time, by default as if
// answering the login address. It checks the name and value split, the flags, Domain checked
// against the answering host, the default path and the Expires and Max-Age forms. It also checks
// that malformed headers and hostless addresses give no cookie, that cookiesFromSetCookies keeps
// header order, and how urlHost extracts hosts. kNow is the current time for Max-Age: Max-Age=3600
// gives kNow + 3600.
constexpr long long kNow = 1'000'000'000;
constexpr long long k2037 = 2139722880;  // Wed, 21 Oct 2037 07:28:00 GMT
const std::string kLogin = "https://api.vorn.localhost/Mobileapp/Login?username=a&pwd=b";

std::optional<HttpCookie> parse(const std::string& header, const std::string& url = kLogin) {
    return parseSetCookie(header, url, kNow);
}

TEST(HttpCookie, NameValueAndFlags) {
    struct Case {
        std::string header;
        std::string name, value;
        bool secure, httpOnly;
    };
    // Names and values are trimmed of surrounding spaces, and the value is kept as sent without
    // decoding. Attribute names ignore case, a value after HttpOnly is ignored, and unknown or
    // empty attributes are skipped.
    const Case cases[] = {
        {"sns_auth=abc", "sns_auth", "abc", false, false},
        {"sns_user=a=b==; path=/", "sns_user", "a=b==", false, false},  // the first "=" splits
        {"  sns_uid = 42 ; path=/", "sns_uid", "42", false, false},
        {"sns_nickname=%E5%BC%A0%20\"x\"", "sns_nickname", "%E5%BC%A0%20\"x\"", false, false},  // as sent
        {"sns_syninfo=", "sns_syninfo", "", false, false},
        {"a=b; Secure; HttpOnly", "a", "b", true, true},
        {"a=b;secure;HTTPONLY=yes", "a", "b", true, true},
        {"a=b; Unknown=1; ;;", "a", "b", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto cookie = parse(c.header);
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->name, c.name);
        EXPECT_EQ(cookie->value, c.value);
        EXPECT_EQ(cookie->secure, c.secure);
        EXPECT_EQ(cookie->httpOnly, c.httpOnly);
    }
}

TEST(HttpCookie, DomainMustMatchTheAnsweringHost) {
    struct Case {
        std::string header;
        std::string url;
        std::optional<std::string> domain;  // nullopt: the cookie is refused
    };
    // Without a usable Domain the cookie is host-only and stored without a dot. With one, it is
    // lowercased and stored with a leading dot, and the host must equal it or end in "." plus it.
    // For example, host api.vorn.localhost with Domain=vorn.localhost gives ".vorn.localhost".
    // evilvorn.localhost ends in "vorn.localhost" but not ".vorn.localhost", so it is refused. An
    // IP address must match exactly, and with two Domain attributes the last is the one checked.
    const Case cases[] = {
        {"a=1", kLogin, "api.vorn.localhost"},
        {"a=1; Domain=.vorn.localhost", kLogin, ".vorn.localhost"},
        {"a=1; Domain=vorn.localhost", kLogin, ".vorn.localhost"},
        {"a=1; domain=VORN.Localhost", kLogin, ".vorn.localhost"},
        {"a=1; Domain=api.vorn.localhost", kLogin, ".api.vorn.localhost"},
        {"a=1; Domain=", kLogin, "api.vorn.localhost"},  // empty: ignored
        {"a=1; Domain=.", kLogin, "api.vorn.localhost"},
        {"a=1; Domain=.vorn.localhost", "https://API.VORN.localhost:8443/x", ".vorn.localhost"},
        {"a=1; Domain=www.vorn.localhost", kLogin, std::nullopt},  // a sibling
        {"a=1; Domain=other.localhost", kLogin, std::nullopt},
        {"a=1; Domain=vorn.localhost", "https://evilvorn.localhost/", std::nullopt},  // suffix, not a dot
        {"a=1; Domain=evilvorn.localhost", kLogin, std::nullopt},
        {"a=1; Domain=api.vorn.localhost.evil", kLogin, std::nullopt},
        {"a=1; Domain=..vorn.localhost", kLogin, std::nullopt},
        {"a=1; Domain=x.api.vorn.localhost", kLogin, std::nullopt},  // narrower than the host
        {"a=1; Domain=0.0.1", "http://127.0.0.1/", std::nullopt},    // no suffix match on addresses
        {"a=1; Domain=127.0.0.1", "http://127.0.0.1/", ".127.0.0.1"},
        {"a=1; Domain=vorn.localhost; Domain=evil.localhost", kLogin, std::nullopt},  // the last wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header + " from " + c.url);
        const auto cookie = parse(c.header, c.url);
        ASSERT_EQ(cookie.has_value(), c.domain.has_value());
        if (cookie) {
            EXPECT_EQ(cookie->domain, *c.domain);
        }
    }
}

TEST(HttpCookie, PathDefaultsToTheRequestDirectory) {
    struct Case {
        std::string header;
        std::string url;
        std::string path;
    };
    // The default path is the request path, with the query left out, cut before its last "/":
    // "/a/b/c" gives "/a/b", "/a/b/" gives "/a/b", and a single segment gives "/". A Path that
    // does not start with "/" falls back to the default, even when an earlier Path was good.
    const Case cases[] = {
        {"a=1", "https://api.vorn.localhost/Mobileapp/Login?next=/x/y/", "/Mobileapp"},
        {"a=1", "https://api.vorn.localhost/a/b/c", "/a/b"},
        {"a=1", "https://api.vorn.localhost/a/b/", "/a/b"},
        {"a=1", "https://api.vorn.localhost/Login", "/"},
        {"a=1", "https://api.vorn.localhost", "/"},
        {"a=1", "https://api.vorn.localhost?x=/a/b", "/"},
        {"a=1; Path=/", kLogin, "/"},
        {"a=1; path=/games/tarnu", kLogin, "/games/tarnu"},
        {"a=1; Path=relative", kLogin, "/Mobileapp"},
        {"a=1; Path=", kLogin, "/Mobileapp"},
        {"a=1; Path=/x; Path=bad", kLogin, "/Mobileapp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header + " from " + c.url);
        const auto cookie = parse(c.header, c.url);
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->path, c.path);
    }
}

TEST(HttpCookie, ExpiryFormsAndMaxAge) {
    struct Case {
        std::string attributes;
        std::optional<long long> expires;  // nullopt: a session cookie
    };
    // Times are seconds since the epoch. Impossible dates such as 31 Feb, 29 Feb 2001, hour 24,
    // year 1600 or a five-digit year leave a session cookie. Max-Age counts from kNow; zero or
    // negative gives 0, and a value too large clamps to the largest long long. Max-Age beats
    // Expires in either order, while an unreadable Max-Age is ignored.
    const Case cases[] = {
        {"", std::nullopt},
        {"Expires=Wed, 21 Oct 2037 07:28:00 GMT", k2037},      // RFC 1123
        {"expires=Wednesday, 21-Oct-37 07:28:00 GMT", k2037},  // RFC 850
        {"Expires=Wed Oct 21 07:28:00 2037", k2037},           // asctime
        {"Expires=Wed, 21-Oct-2037 07:28:00 GMT", k2037},
        {"Expires=21 Oct 2037 07:28:00", k2037},
        {"Expires=Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Expires=Tue, 29 Feb 2000 00:00:00 GMT", 951782400},
        {"Expires=Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Expires=tomorrow", std::nullopt},
        {"Expires=", std::nullopt},
        {"Expires=Wed, 31 Feb 2037 07:28:00 GMT", std::nullopt},
        {"Expires=Thu, 29 Feb 2001 00:00:00 GMT", std::nullopt},
        {"Expires=Wed, 21 Oct 2037 24:00:00 GMT", std::nullopt},
        {"Expires=Wed, 21 Oct 1600 07:28:00 GMT", std::nullopt},
        {"Expires=Wed, 21 Oct 20370 07:28:00 GMT", std::nullopt},
        {"Max-Age=3600", kNow + 3600},
        {"max-age=0", 0},  // expired at once
        {"Max-Age=-5", 0},
        {"Max-Age=99999999999999999999999", std::numeric_limits<long long>::max()},
        {"Max-Age=60; Expires=Wed, 21 Oct 2037 07:28:00 GMT", kNow + 60},  // Max-Age wins
        {"Expires=Wed, 21 Oct 2037 07:28:00 GMT; Max-Age=60", kNow + 60},  // whatever the order
        {"Expires=Wed, 21 Oct 2037 07:28:00 GMT; Max-Age=1h", k2037},      // unreadable: ignored
        {"Max-Age=", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto cookie = parse("sns_auth=x; " + c.attributes);
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->expires, c.expires);
    }
}

TEST(HttpCookie, GarbageIsRefusedWithoutHarm) {
    // The "\x01" literal is split from "a=b" because a hex escape would otherwise take in the
    // following "a". The NUL case passes its length so the string keeps the byte after the NUL.
    const std::string headers[] = {
        "",
        "novalue",
        "=abc",
        " =abc",
        ";;;",
        ";a=b",
        "\x01"
        "a=b",
        "a=b\r\nX-Injected: 1",
        "a\tb=c",
        std::string("a=b\0c", 5),
        "a=\x7f",
    };
    for (const std::string& header : headers) {
        SCOPED_TRACE(header);
        EXPECT_FALSE(parse(header));
    }
    // An address without a host binds no cookie.
    for (const char* url : {"", "not an address", "https://", "/Mobileapp/Login", "://api.vorn.localhost/"})
        EXPECT_FALSE(parse("a=b", url)) << url;
    // Bytes above ASCII are not control characters.
    EXPECT_TRUE(parse("a=\xe5\xbc\xa0"));
    // A tab inside a value is accepted, while a tab in the name above is refused.
    EXPECT_TRUE(parse("a=b\tc"));
}

TEST(HttpCookie, ResponseCookiesKeepHeaderOrderAndSkipTheRefused) {
    // Of four headers, "bad" is malformed and the evil.localhost domain does not match the host,
    // so two cookies remain in header order.
    const auto cookies = platform::cookiesFromSetCookies(
        {"sns_auth=1; domain=.vorn.localhost", "bad", "sns_uid=2; domain=evil.localhost", "sns_user=3"}, kLogin);
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0].name, "sns_auth");
    EXPECT_EQ(cookies[1].name, "sns_user");
}

TEST(HttpCookie, UrlHost) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://API.Vorn.localhost:443/x", "api.vorn.localhost"},
        {"http://user:pw@www.vorn.localhost/a@b", "www.vorn.localhost"},
        {"http://[::1]:8080/", "::1"},
        {"http://h?x=http://other/", "h"},
        {"http://h#frag", "h"},
        {"no scheme", ""},
        {"https://", ""},
        {"http://[::1/", ""},
    };
    // urlHost lowercases and drops the port, the user info, IPv6 brackets, the query and the
    // fragment. It gives an empty host when there is no scheme, no host, or an unclosed bracket.
    for (const auto& [url, host] : cases) EXPECT_EQ(platform::urlHost(url), host) << url;
}

}  // namespace
