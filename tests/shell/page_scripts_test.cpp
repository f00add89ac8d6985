// The scripts the client runs in the game page: every value lands inside a string literal, so
// nothing the page or a server hands over can close the literal and run as script.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/get_auth_script.h"
#include "shell/js_string.h"
#include "shell/page_cookie_script.h"

namespace {

// The domain handed to every cookie script; it appears verbatim after "domain=" in each expected
// cookie.
const std::string kDomain = ".vorn.localhost";

TEST(JsStringContent, EscapesWhatCouldEndTheLiteralAndKeepsTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc%2B%2F%3D", "abc%2B%2F%3D"},
        {"中文 text", "中文 text"},
        {"a\\b", "a\\\\b"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"it's", "it\\'s"},
        {"line\nbreak\r", "line\\nbreak\\r"},
        {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {"</script><b>", "\\u003C/script>\\u003Cb>"},
        {std::string("nul\0tab\t", 8), "nul\\u0000tab\\u0009"},
        {"del\x7f", "del\\u007F"},
        {"broken\xff\xc3", "broken\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(shell::jsStringContent(text), escaped) << text;
}

TEST(PageCookieScript, WritesEachUsableLoginEntryPercentEncoded) {
    // Only lower-case "sns_" keys whose value is a text other than "deleted" are written, so
    // "sns_gone", "sns_number", "SNS_upper", "UserAgent" and "cookie" all drop out.
    const nlohmann::json entries = {
        {"sns_auth", "a+b/c="}, {"sns_uid", "42"}, {"sns_gone", "deleted"}, {"UserAgent", "Mozilla"},
        {"cookie", "1"},        {"sns_number", 7}, {"SNS_upper", "x"},      {"sns_nickname", "中"},
    };
    // The cookies follow the JSON object's sorted key order, and each value is percent-encoded:
    // "a+b/c=" becomes "a%2Bb%2Fc%3D".
    EXPECT_EQ(shell::pageCookieScript(entries, kDomain),
              ";document.cookie=\"sns_auth=a%2Bb%2Fc%3D;domain=.vorn.localhost;path=/\";"
              "document.cookie=\"sns_nickname=%E4%B8%AD;domain=.vorn.localhost;path=/\";"
              "document.cookie=\"sns_uid=42;domain=.vorn.localhost;path=/\";");
}

TEST(PageCookieScript, NothingToWriteLeavesTheBareSeparator) {
    // An empty object, only deleted entries and a null all give the leading ";" alone, as does
    // expiring no keys.
    EXPECT_EQ(shell::pageCookieScript(nlohmann::json::object(), kDomain), ";");
    EXPECT_EQ(shell::pageCookieScript({{"sns_auth", "deleted"}}, kDomain), ";");
    EXPECT_EQ(shell::pageCookieScript(nullptr, kDomain), ";");
    EXPECT_EQ(shell::cookieExpiringScript({}, kDomain), ";");
}

TEST(PageCookieScript, HostileKeyStaysInsideTheLiteral) {
    // Keys come from the page's own cookie string, which may hold anything but ";", "=" and spaces.
    const nlohmann::json entries = {{"sns_x\"+alert(1)+\"", "v"}};
    // The key is escaped for the double-quoted literal but not percent-encoded, so its quote
    // arrives as \" and the script still holds one string.
    EXPECT_EQ(shell::pageCookieScript(entries, kDomain),
              ";document.cookie=\"sns_x\\\"+alert(1)+\\\"=v;domain=.vorn.localhost;path=/\";");
    // Keys to expire go through the same escaping, so the newline becomes \n.
    EXPECT_EQ(shell::cookieExpiringScript({"sns_x\"\n"}, kDomain),
              ";document.cookie=\" sns_x\\\"\\n=''; expires=-1;domain=.vorn.localhost;path=/\";");
}

TEST(CookieExpiringScript, EmptiesAndExpiresEveryKeyGiven) {
    EXPECT_EQ(shell::cookieExpiringScript({"sns_auth", "sns_uid"}, kDomain),
              ";document.cookie=\" sns_auth=''; expires=-1;domain=.vorn.localhost;path=/\";"
              "document.cookie=\" sns_uid=''; expires=-1;domain=.vorn.localhost;path=/\";");
}

TEST(GetAuthScript, EncodesTheAuthKeepsTheUidAndNamesAbsentValues) {
    struct Case {
        std::optional<std::string> auth, uid;
        std::string script;
    };
    // The auth is percent-encoded and the uid only escaped for the single-quoted literal; an
    // absent value is written as "(null)", and "deleted" or empty values pass as they are, joined
    // by "|".
    const Case cases[] = {
        {"a+b/c", "1+2/3", "getAuth('a%2Bb%2Fc|1+2/3')"},
        {"deleted", "9", "getAuth('deleted|9')"},
        {"tok", std::nullopt, "getAuth('tok|(null)')"},
        {std::nullopt, std::nullopt, "getAuth('(null)|(null)')"},
        {"", "", "getAuth('|')"},
        {"tok", "x');alert(1);('", "getAuth('tok|x\\');alert(1);(\\'')"},
        {"tok", "a\\b\n", "getAuth('tok|a\\\\b\\n')"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::getAuthScript(c.auth, c.uid), c.script) << c.script;
}

}  // namespace
