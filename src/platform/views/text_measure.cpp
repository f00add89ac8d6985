/*
 * Estimates text size from fixed per-character advances in ems, scaled by point size and by 1.05
 * for bold, so no installed font is consulted. tokenize splits text into words, space runs and
 * line breaks, and makes each wide character a word of its own. measureText packs the tokens
 * greedily into lines no wider than the limit, counting spaces only between words on the same
 * line, and drops lines beyond the height. textWidth just sums the advances on a single line.
 */
#include "platform/views/text_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/base/utf16.h"

namespace platform {

namespace {

// Characters in these ranges take a full em, and a line may break after each of them.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Only these characters join a space run; newlines are handled separately.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Advance of one character in ems.
double ems(char32_t c) {
    if (isWide(c)) return 1.0;
    if (c == ' ' || c == '\t') return 0.25;
    if (c >= '0' && c <= '9') return 0.56;
    if (c >= 'A' && c <= 'Z') return 0.64;
    switch (c) {
    case 'i':
    case 'l':
    case 'j':
    case '.':
    case ',':
    case ':':
    case ';':
    case '\'':
    case '!':
    case '|':
        return 0.25;
    case 'm':
    case 'w':
    case 'M':
    case 'W':
        return 0.82;
    default:
        return 0.5;
    }
}

// For example, 'm' at 17 points advances 0.82 × 17 = 13.94, or 14.637 in bold.
double advance(char32_t c, const Font& font) { return ems(c) * font.pointSize * (font.bold ? 1.05 : 1.0); }

struct Token {
    enum Kind { Word, Space, Newline } kind;
    std::vector<double> advances;  // per character
    double width() const {
        double w = 0;
        for (double a : advances) w += a;
        return w;
    }
};

std::vector<Token> tokenize(std::string_view text, const Font& font) {
    std::vector<Token> tokens;
    bool inLatinWord = false;  // a Latin word goes on only after a Latin character
    char32_t previous = 0;
    for (const auto& ch : utf16::characters(text)) {
        char32_t c = ch.codePoint;
        // A CR directly followed by LF makes one line break, not two; a lone CR or LF makes one
        // break each.
        bool crlf = previous == '\r' && c == '\n';
        previous = c;
        if (crlf) continue;
        if (c == '\n' || c == '\r') {
            tokens.push_back({Token::Newline, {}});
            inLatinWord = false;
        } else if (isSpace(c)) {
            // Consecutive spaces merge into one token whose advances add up.
            if (tokens.empty() || tokens.back().kind != Token::Space) tokens.push_back({Token::Space, {}});
            tokens.back().advances.push_back(advance(c, font));
            inLatinWord = false;
        } else if (isWide(c)) {
            tokens.push_back({Token::Word, {advance(c, font)}});  // a line may break after any wide character
            inLatinWord = false;
        } else {
            // A Latin character after a space, a break or a wide character starts a new word;
            // after another Latin character it extends the current word.
            if (!inLatinWord) tokens.push_back({Token::Word, {}});
            tokens.back().advances.push_back(advance(c, font));
            inLatinWord = true;
        }
    }
    return tokens;
}

}  // namespace

double textWidth(std::string_view text, const Font& font) {
    double w = 0;
    for (const auto& ch : utf16::characters(text)) w += advance(ch.codePoint, font);
    return w;
}

Size measureText(std::string_view text, const Font& font, Size maxSize) {
    if (text.empty()) return {0, 0};
    // A width of zero or less means no wrapping at all.
    const double maxWidth = maxSize.width > 0 ? maxSize.width : std::numeric_limits<double>::infinity();
    std::vector<double> lines;
    double line = 0, pendingSpace = 0;
    bool hasContent = false;
    auto endLine = [&] {
        lines.push_back(line);
        line = 0;
        pendingSpace = 0;
        hasContent = false;
    };
    for (const Token& token : tokenize(text, font)) {
        if (token.kind == Token::Newline) {
            endLine();
            continue;
        }
        if (token.kind == Token::Space) {
            // Spaces are held rather than added: they count only if a word follows on the same
            // line, so trailing spaces never widen a line.
            pendingSpace += token.width();
            continue;
        }
        double width = token.width();
        // A word that would overflow starts a new line, unless the line is still empty; an
        // overlong word at the start of a line falls through to breaking between characters.
        if (hasContent && line + pendingSpace + width > maxWidth) endLine();
        if (line + pendingSpace + width <= maxWidth) {
            line += pendingSpace + width;
            pendingSpace = 0;
            hasContent = true;
            continue;
        }
        // A word wider than a whole line breaks between its characters.
        line += pendingSpace;
        pendingSpace = 0;
        // With maxWidth 20 and advances 8, 8, 8, the first two fill 16; the third would make 24,
        // so the line ends at 16 and a new one starts at 8.
        for (double a : token.advances) {
            if (hasContent && line + a > maxWidth) endLine();
            line += a;
            hasContent = true;
        }
    }
    // The last line is always pushed, so text ending in a newline counts an empty line after it:
    // "a\n" measures two lines.
    lines.push_back(line);

    const double lineHeight = font.lineHeight();
    std::size_t fit = lines.size();
    if (maxSize.height > 0)
        fit = std::min(
            fit, std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(maxSize.height / lineHeight + 1e-9))));
    double width = 0;
    // The width counts only the lines that are kept.
    for (std::size_t i = 0; i < fit; ++i) width = std::max(width, lines[i]);
    return {width, static_cast<double>(fit) * lineHeight};
}

}  // namespace platform
