// The game page's login cookies: the Cookie header its load carries, the same login as the web
// view's store gets it, and what a logout leaves there.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/game_page_cookies.h"

namespace {

shell::StoredLoginValue valuesOf(const std::map<std::string, std::string>& stored) {
    return [&stored](const std::string& key) -> std::optional<std::string> {
        auto found = stored.find(key);
        if (found == stored.end()) return std::nullopt;
        return found->second;
    };
}

std::optional<std::string> headerFor(const std::map<std::string, std::string>& stored) {
    return shell::gamePageCookieHeader(valuesOf(stored), ".vorn.localhost");
}

// "name=value" of each cookie, in order; every one a session cookie for the cookie domain, path "/".
std::vector<std::string> pairsOf(const std::vector<platform::HttpCookie>& cookies) {
    std::vector<std::string> pairs;
    for (const platform::HttpCookie& cookie : cookies) {
        EXPECT_EQ(cookie.domain, ".vorn.localhost");
        EXPECT_EQ(cookie.path, "/");
        EXPECT_FALSE(cookie.expires);
        pairs.push_back(cookie.name + "=" + cookie.value);
    }
    return pairs;
}

TEST(GamePageCookieHeader, FixedOrderWithAuthAndSyninfoEncoded) {
    const std::map<std::string, std::string> all = {{"sns_auth", "a+b/c="},   {"sns_uid", "42"},
                                                    {"sns_user", "player+1"}, {"sns_syninfo", "s y"},
                                                    {"sns_nickname", "中"},   {"sns_extra", "x"}};
    struct Case {
        const char* what;
        std::map<std::string, std::string> stored;
        std::optional<std::string> header;
    };
    auto without = [&all](const std::string& key) {
        auto copy = all;
        copy.erase(key);
        return copy;
    };
    const Case cases[] = {
        {"all five", all, "sns_uid=42; sns_user=player+1; sns_auth=a%2Bb%2Fc%3D; sns_syninfo=s%20y; sns_nickname=中"},
        {"no nickname", without("sns_nickname"),
         "sns_uid=42; sns_user=player+1; sns_auth=a%2Bb%2Fc%3D; sns_syninfo=s%20y"},
        {"no uid", without("sns_uid"), "sns_user=player+1; sns_auth=a%2Bb%2Fc%3D; sns_syninfo=s%20y; sns_nickname=中"},
        {"auth only", {{"sns_auth", "t"}}, "sns_auth=t"},
        {"nothing stored", {}, std::nullopt},
        {"only others", {{"sns_extra", "x"}}, std::nullopt},
        // Sent as stored, these would break the header: the cookie cannot be made and is left out.
        {"broken values", {{"sns_uid", "1; admin=1"}, {"sns_user", "a\r\nX-Evil: 1"}, {"sns_auth", "t"}}, "sns_auth=t"},
    };
    for (const Case& c : cases) EXPECT_EQ(headerFor(c.stored), c.header) << c.what;
}

// The store gets the page cookie script's form: the same order, every value percent-encoded, so
// that a ";" or a non-ASCII name can neither break nor be dropped from the header.
TEST(GamePageStoreCookies, TheHeadersOrderWithEveryValueEncoded) {
    const std::map<std::string, std::string> stored = {{"sns_auth", "a+b/c="},     {"sns_uid", "42"},
                                                       {"sns_user", "玩家10%"},    {"sns_syninfo", "s;y"},
                                                       {"sns_nickname", "a; b=c"}, {"sns_extra", "x"}};
    EXPECT_EQ(pairsOf(shell::gamePageStoreCookies(valuesOf(stored), ".vorn.localhost")),
              (std::vector<std::string>{"sns_uid=42", "sns_user=%E7%8E%A9%E5%AE%B610%25", "sns_auth=a%2Bb%2Fc%3D",
                                        "sns_syninfo=s%3By", "sns_nickname=a%3B%20b%3Dc"}));
    const std::map<std::string, std::string> authOnly = {{"sns_auth", "t"}};
    EXPECT_EQ(pairsOf(shell::gamePageStoreCookies(valuesOf(authOnly), ".vorn.localhost")),
              std::vector<std::string>{"sns_auth=t"});
}

// A logout leaves the expiring script's value in the five slots and in each key it removes, once.
TEST(LoggedOutStoreCookies, TheFiveAndEveryRemovedKeyOnce) {
    EXPECT_EQ(pairsOf(shell::loggedOutStoreCookies({"sns_auth", "sns_old"}, ".vorn.localhost")),
              (std::vector<std::string>{"sns_uid=''", "sns_user=''", "sns_auth=''", "sns_syninfo=''", "sns_nickname=''",
                                        "sns_old=''"}));
}

}  // namespace
