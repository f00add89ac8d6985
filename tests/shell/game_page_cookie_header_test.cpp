// The Cookie header the game page is requested with.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "shell/game_page_cookie_header.h"

namespace {

std::optional<std::string> headerFor(const std::map<std::string, std::string>& stored) {
    return shell::gamePageCookieHeader(
        [&stored](const std::string& key) -> std::optional<std::string> {
            auto found = stored.find(key);
            if (found == stored.end()) return std::nullopt;
            return found->second;
        },
        ".vorn.localhost");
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
    // Copies the full login and removes one key, so each case differs from it by exactly that key.
    auto without = [&all](const std::string& key) {
        auto copy = all;
        copy.erase(key);
        return copy;
    };
    // The header always lists the five login keys in one order (uid, user, auth, syninfo,
    // nickname), whatever the map's order, and skips any that are absent. Only auth and syninfo
    // are percent-encoded: "a+b/c=" becomes "a%2Bb%2Fc%3D" and "s y" becomes "s%20y". User and
    // nickname go as stored. sns_extra never appears, and with none of the five stored the result
    // is nullopt rather than an empty header.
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
    // A single case per key would hide an order fault, so each case checks the whole header text.
    for (const Case& c : cases) EXPECT_EQ(headerFor(c.stored), c.header) << c.what;
}

}  // namespace
