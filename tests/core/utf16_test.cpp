/*
 * Checks how UTF-8 text is measured and cut in UTF-16 code units. Characters above U+FFFF count as
 * two units. Each broken byte counts as one replacement character, and cuts never split a
 * character or a surrogate pair. The counts and cut offsets must match the platform's own
 * text-range functions.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/utf16.h"
#include "core/utf8.h"
#include "platform/base/utf16.h"

namespace {

TEST(Utf16, CountsCodeUnits) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"é你", 2},
        {"😀", 2},
        {"a😀b", 4},
        {"👍🏽", 4},  // two characters above U+FFFF
        // Each broken byte counts as the one U+FFFD that would replace it.
        {"\xff", 1},
        {"a\xe4\xbd", 3},
        {"\xe4\xbd\xe4\xbd\xa0", 3},
        {"\xc0\xaf", 2},
        {"\xed\xa0\x80", 3},
        {"\xf4\x90\x80\x80", 4},
    };
    for (const auto& [text, units] : cases) {
        EXPECT_EQ(core::utf16Length(text), units) << text;
    }
}

TEST(Utf16, CutsOnlyBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t maxUnits;
        std::string cut;
    };
    // "a😀b" cut at 2 keeps only "a", because "a" takes 1 unit and the emoji 2, so the emoji fits
    // only from 3 upward.
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        {"你好世界", 2, "你好"},
        {"a😀b", 1, "a"},
        {"a😀b", 2, "a"},  // never half a surrogate pair
        {"a😀b", 3, "a😀"},
        {"a\xffz", 2, "a\xef\xbf\xbd"},
        {"a\xe4\xbdz", 3, "a\xef\xbf\xbd\xef\xbf\xbd"},
    };
    // Broken bytes in the kept part come back replaced. Every cut must therefore be valid UTF-8
    // and fit within the limit.
    for (const Case& c : cases) {
        const std::string cut = core::utf16Prefix(c.text, c.maxUnits);
        EXPECT_EQ(cut, c.cut) << c.text << " " << c.maxUnits;
        EXPECT_TRUE(core::isValidUtf8(cut));
        EXPECT_LE(core::utf16Length(cut), c.maxUnits);
    }
}

// The system's length limits and the platform's text fields must count alike, broken bytes included.
TEST(Utf16, CountsLikeThePlatformTextRanges) {
    const std::string texts[] = {"a😀b",      "你好",         "\xff\xfe",         "a\xe4\xbd",   "\xe4\xbd\xe4\xbd\xa0",
                                 "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf0\x9f\x98"};
    for (const std::string& text : texts) {
        EXPECT_EQ(core::utf16Length(text), platform::utf16::length(text)) << text;
        // Limits from 0 through 5 cover cuts inside each text and past its end.
        for (std::size_t units = 0; units <= 5; ++units) {
            EXPECT_EQ(core::utf16PrefixBytes(text, units), platform::utf16::byteOffset(text, units)) << text;
        }
    }
}

}  // namespace
