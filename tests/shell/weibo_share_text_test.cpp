// The Weibo post's text: the page's text cut so that text and link stay under the limit, counted in
// UTF-16 units, never ending inside a character.
#include <string>

#include <gtest/gtest.h>

#include "core/utf16.h"
#include "shell/weibo_share_text.h"

namespace {

// Concatenates `piece` `times` times; zero gives an empty string.
std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600: two units
const std::string kHan = "玩";                  // one unit, three bytes

TEST(WeiboShareText, CutTable) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t linkLength;
        std::string expected;
    };
    // Text and link stay within 144 UTF-16 units together. With 60 emoji (120 units) and a link of
    // 31, 113 units remain, but the 57th pair would be split, so 56 pairs (112 units) are kept. No
    // room, or one unit before a pair, gives "".
    const Case cases[] = {
        {"100 + 50: cut to 94", repeat("a", 100), 50, repeat("a", 94)},
        {"100 + 44: 144 in all, uncut", repeat("a", 100), 44, repeat("a", 100)},
        {"100 + 45: 145 in all, cut to 99", repeat("a", 100), 45, repeat("a", 99)},
        {"Han characters count one unit each", repeat(kHan, 100), 50, repeat(kHan, 94)},
        {"the cut falls between two pairs", repeat(kEmoji, 60), 30, repeat(kEmoji, 57)},
        {"the cut would split a pair: it goes", repeat(kEmoji, 60), 31, repeat(kEmoji, 56)},
        {"one unit of room, a pair first", kEmoji + "abc" + repeat("x", 200), 143, ""},
        {"a link of 144 leaves no room", "text", 144, ""},
        {"a link longer than the limit", "text", 300, ""},
        {"an empty text", "", 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string link(c.linkLength, 'l');
        const std::string text = shell::weiboShareText(c.text, link);
        EXPECT_EQ(text, c.expected);
        const std::string composed = shell::weiboComposerText(c.text, link);
        // The composer text is the cut text, one space and the link, so it holds at most 145
        // units.
        EXPECT_EQ(composed, c.expected + " " + link);
        // A link over 144 units breaks the bound by itself, so only shorter links are measured.
        if (c.linkLength <= 144) {
            EXPECT_LE(core::utf16Length(composed), 145u);
        }
    }
}

}  // namespace
