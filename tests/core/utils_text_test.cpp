/*
 * Checks Utils' text helpers. urlEncodedString percent-encodes every UTF-8 byte except A–Z, a–z,
 * 0–9 and - . _ ~ in upper-case hex. decodeString accepts either hex case, keeps '+' and malformed
 * escapes as they are, and refuses invalid UTF-8. hidestr masks a clipped range of units, counting
 * an emoji as two. getVerificationCode draws from a fixed alphabet.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/utils.h"

namespace {

TEST(UrlEncodedString, EncodesEverythingButUnreservedCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {" ", "%20"},
        {"&", "%26"},
        {"=", "%3D"},
        {"/", "%2F"},
        {"%", "%25"},
        {"+", "%2B"},
        {"é", "%C3%A9"},
        {"你", "%E4%BD%A0"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"%20", "%2520"},
        {"a\nb\x01", "a%0Ab%01"},
        {"😀", "%F0%9F%98%80"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(Utils::urlEncodedString(text), encoded) << text;
    }
}

TEST(UrlEncodedString, AbsentValueBecomesTheNullText) { EXPECT_EQ(Utils::urlEncodedString(std::nullopt), "(null)"); }

TEST(DecodeString, DecodesEscapesAndRefusesBrokenUtf8) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"%E4%BD%A0", "你"},
        {"%e4%bd%a0", "你"},
        {"a+b", "a+b"},
        {"%2B%2b", "++"},
        {"%FF", std::nullopt},
        {"%E4%BD", std::nullopt},     // a cut-off character
        {"%C0%AF", std::nullopt},     // an overlong "/"
        {"%ED%A0%80", std::nullopt},  // an encoded surrogate
        {"100%", "100%"},             // a stray "%" stays
        {"%4", "%4"},
        {"%zz%41", "%zzA"},
        {"%%41", "%A"},
        {"%00", std::string(1, '\0')},
        {"", ""},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(Utils::decodeString(text), decoded) << text;
    }
    EXPECT_EQ(Utils::decodeString(std::nullopt), std::nullopt);
}

TEST(DecodeString, UndoesEncoding) {
    // Each of the 65536 '%' characters becomes "%25", so this round trip covers a long input of
    // escapes.
    const std::string texts[] = {"sns_auth=a b+c/d%e&f", "你好，世界", "😀 é ~", std::string(1 << 16, '%')};
    for (const std::string& text : texts) {
        EXPECT_EQ(Utils::decodeString(Utils::urlEncodedString(text)), text);
    }
}

// A length of 0 masks through to the end, with one '*' per unit. A negative start moves to 0 and
// keeps its length, so (−2, 2) masks the first two units. Extreme values do not overflow:
// (INT64_MIN, INT64_MAX) masks all, and (INT64_MAX, INT64_MIN) masks nothing.
TEST(Hidestr, MasksTheGivenRange) {
    struct Case {
        std::string text;
        std::int64_t start;
        std::int64_t len;
        std::string masked;
    };
    const Case cases[] = {
        {"13812345678", 3, 4, "138****5678"},
        {"13812345678", 0, 4, "1381234****"},
        {"13812345678", 3, 0, "138********"},
        {"13812345678", 0, 0, "13812345678"},
        {"", 3, 4, ""},
        {"你好世界", 1, 2, "你**界"},
        // Units: the emoji is two, and a range ending inside it leaves it whole.
        {"a😀b", 1, 2, "a**b"},
        {"a😀b", 1, 1, "a😀b"},
        // Ranges past the text are clipped; negative lengths mask nothing.
        {"12345", 3, 10, "123**"},
        {"12345", 9, 2, "12345"},
        {"12345", 2, -1, "12345"},
        {"12345", -2, 2, "**345"},
        {"12345", 0, 9, "*****"},
        {"12345", INT64_MIN, INT64_MAX, "*****"},
        {"12345", INT64_MAX, INT64_MIN, "12345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::hidestr(c.text, c.start, c.len), c.masked) << c.text << " " << c.start << " " << c.len;
    }
}

// A count below 1 gives one character. The alphabet has 32 characters, and 4000 draws must reach
// more than 28 of them.
TEST(GetVerificationCode, UsesTheAlphabetAndAtLeastOneCharacter) {
    const std::string alphabet = "234567ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::pair<std::int64_t, std::size_t> cases[] = {{4, 4}, {0, 1}, {-3, 1}, {1, 1}, {64, 64}};
    for (const auto& [count, length] : cases) {
        const std::string code = Utils::getVerificationCode(count);
        EXPECT_EQ(code.size(), length) << count;
        EXPECT_EQ(code.find_first_not_of(alphabet), std::string::npos) << code;
    }
    // Not a constant: a few thousand draws reach most of the alphabet.
    const std::string many = Utils::getVerificationCode(4000);
    EXPECT_GT(std::set<char>(many.begin(), many.end()).size(), 28U);
}

}  // namespace
