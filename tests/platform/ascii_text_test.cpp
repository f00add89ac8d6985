// ASCII classes, case, trimming, percent-encoding and hexadecimal. Bytes above 0x7F stand for the
// bytes a locale-dependent classifier would misread (Latin-1 letters, "ª", "²"): here they never change.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/ascii_text.h"

namespace {

using namespace std::string_literals;

TEST(AsciiText, CharacterClasses) {
    struct Case {
        char c;
        bool digit, alpha;
    };
    const Case cases[] = {
        {'/', false, false},    {'0', true, false},     {'9', true, false},     {':', false, false},
        {'@', false, false},    {'A', false, true},     {'Z', false, true},     {'[', false, false},
        {'`', false, false},    {'a', false, true},     {'z', false, true},     {'{', false, false},
        {' ', false, false},    {'\0', false, false},   {'\xAA', false, false}, {'\xB2', false, false},
        {'\xC0', false, false}, {'\xE9', false, false}, {'\xFF', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        EXPECT_EQ(platform::isAsciiDigit(c.c), c.digit);
        EXPECT_EQ(platform::isAsciiAlpha(c.c), c.alpha);
        EXPECT_EQ(platform::isAsciiAlphanumeric(c.c), c.digit || c.alpha);
    }
}

TEST(AsciiText, AsciiLowerChangesOnlyAsciiCapitals) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"HTTPS://WWW.Vorn.LOCALHOST", "https://www.vorn.localhost"},
        {"ISTANBUL", "istanbul"},          // a dotted "i", whatever the locale
        {"@[`{09_-", "@[`{09_-"},          // the neighbours of the letters stay
        {"\xC0\xC9\xDE", "\xC0\xC9\xDE"},  // Latin-1 capitals are not ASCII
        {"\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\x89"},
        {"a\0B"s, "a\0b"s},
    };
    for (const auto& [text, lowered] : cases) EXPECT_EQ(platform::asciiLower(text), lowered) << text;
}

TEST(AsciiText, EqualsIgnoringAsciiCase) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"Set-Cookie", "set-cookie", true},
        {"RANGE", "range", true},
        {"Cookie", "Cookies", false},
        {"Cookie\0x"s, "Cookie", false},  // a C-string comparison would stop at the NUL
        {"[", "{", false},                // one bit apart, but not letters
        {"@", "`", false},
        {"\xC0", "\xE0", false},  // Latin-1 "À" and "à"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " | " << c.b;
        EXPECT_EQ(platform::equalsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " | " << c.a;
    }
}

TEST(AsciiText, TrimAsciiSpaceRemovesOnlyTheGivenSet) {
    struct Case {
        std::string text;
        std::string_view spaces;
        std::string trimmed;
    };
    const Case cases[] = {
        {"", platform::kSpaceAndTab, ""},
        {" \t ", platform::kSpaceAndTab, ""},
        {" \ta b\t ", platform::kSpaceAndTab, "a b"},
        // Cookie strings keep line ends, so that the control-character check still sees them.
        {" v=1\r\n", platform::kSpaceAndTab, "v=1\r\n"},
        {"\r\n\tv=1 \r\n", platform::kSpaceTabAndLineEnds, "v=1"},
        {"\v x \f", platform::kSpaceTabAndLineEnds, "\v x \f"},
        {"\xC2\xA0x\xC2\xA0", platform::kSpaceTabAndLineEnds, "\xC2\xA0x\xC2\xA0"},  // no-break space
        {" \t{1, 2}\t ", " ", "\t{1, 2}\t"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::trimAsciiSpace(c.text, c.spaces), c.trimmed) << c.text;
    EXPECT_EQ(platform::trimAsciiSpace(" \ta\t "), "a") << "space and tab by default";
}

TEST(AsciiText, PercentEncodeKeepsLettersDigitsAndTheGivenMarks) {
    struct Case {
        std::string text;
        std::string unreserved;  // with the unreserved marks kept: query and cookie values
        std::string uri;         // with the reserved marks kept too: the fixed parts of an address
    };
    const Case cases[] = {
        {"", "", ""},
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {":/?#[]@!$&'()*+,;=", "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D", ":/?#[]@!$&'()*+,;="},
        {" %\"<>\\^`{|}", "%20%25%22%3C%3E%5C%5E%60%7B%7C%7D", "%20%25%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"é你", "%C3%A9%E4%BD%A0", "%C3%A9%E4%BD%A0"},  // upper-case hexadecimal
        {"\xE9\xAA\xB2", "%E9%AA%B2", "%E9%AA%B2"},     // never a letter, whatever the locale
        {"a\0\n\x7F"s, "a%00%0A%7F", "a%00%0A%7F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::percentEncode(c.text), c.unreserved) << c.text;
        EXPECT_EQ(platform::percentEncode(c.text, platform::kUnreservedAndReservedMarks), c.uri) << c.text;
    }
}

TEST(AsciiText, PercentDecodeUnderEachRule) {
    struct Case {
        std::string text;
        std::optional<std::string> strict;  // addresses: a stray "%" refuses the text, "+" stays
        std::string lenient;                // cookie values: a stray "%" stays, "+" stays
        std::string form;                   // form bodies: a stray "%" stays, "+" is a space
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"a%20b", "a b", "a b", "a b"},
        {"%e4%BD%a0", "你", "你", "你"},
        {"%00%ff", "\0\xFF"s, "\0\xFF"s, "\0\xFF"s},
        {"a+b", "a+b", "a+b", "a b"},
        {"%2B+", "++", "++", "+ "},
        {"100%", std::nullopt, "100%", "100%"},
        {"%2", std::nullopt, "%2", "%2"},
        {"%zz%41", std::nullopt, "%zzA", "%zzA"},
        {"%%41", std::nullopt, "%A", "%A"},
        {"%2%41", std::nullopt, "%2A", "%2A"},
        {"%252B", "%2B", "%2B", "%2B"},  // decoded once only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::percentDecode(c.text), c.strict);
        EXPECT_EQ(platform::percentDecode(c.text, {.keepStrayPercent = true}), c.lenient);
        EXPECT_EQ(platform::percentDecode(c.text, {.keepStrayPercent = true, .plusIsSpace = true}), c.form);
    }
}

TEST(AsciiText, HexOfBytes) {
    struct Case {
        std::string bytes, lower, upper;
    };
    const Case cases[] = {
        {"", "", ""},
        {"\0\x01\x0F\x10\x7F\x80\xF0\xFF"s, "00010f107f80f0ff", "00010F107F80F0FF"},
        {"Vorn", "566f726e", "566F726E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::hexLower(c.bytes), c.lower);
        EXPECT_EQ(platform::hexUpper(c.bytes), c.upper);
    }
}

TEST(AsciiText, HexDigitValue) {
    const std::pair<char, int> cases[] = {
        {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},  {'/', -1},    {':', -1},
        {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {' ', -1}, {'\0', -1}, {'\xB2', -1}, {'\xFF', -1},
    };
    for (const auto& [c, value] : cases) EXPECT_EQ(platform::hexDigitValue(c), value) << c;
}

}  // namespace
