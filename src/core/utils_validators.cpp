// Emptiness test and the whole-text validators of the forms. The patterns are matched by hand: every
// one of them is a fixed sequence of character classes, and a hand matcher has no backtracking depth
// to blow on very long input.
#include <array>
#include <string_view>

#include "core/utf8.h"
#include "core/utils.h"
#include "core/white_space.h"
#include "platform/base/ascii_text.h"

namespace {

template <typename Predicate>
bool allOf(std::string_view text, Predicate predicate) {
    for (const char c : text) {
        if (!predicate(c)) return false;
    }
    return true;
}

// "^[A-Za-z0-9]{min,max}+$"
bool isAlnumRun(const std::optional<std::string>& text, std::size_t min, std::size_t max) {
    return text && text->size() >= min && text->size() <= max && allOf(*text, platform::isAsciiAlphanumeric);
}

bool textIsEmpty(std::string_view text) { return text == "(null)" || core::trimWhiteSpaceAndNewlines(text).empty(); }

}  // namespace

bool Utils::stringIsEmpty(const std::optional<std::string>& text) { return !text || textIsEmpty(*text); }

bool Utils::stringIsEmpty(const nlohmann::json& value) {
    if (value.is_null() || value.is_discarded()) return true;
    // Callers pass texts or the null value only; any other value is present, hence not empty.
    return value.is_string() && textIsEmpty(value.get_ref<const std::string&>());
}

bool Utils::stringIsEmpty(const std::string& text) { return textIsEmpty(text); }

bool Utils::stringIsEmpty(const char* text) { return text == nullptr || textIsEmpty(text); }

bool Utils::isValidateUserName(const std::optional<std::string>& text) { return isAlnumRun(text, 4, 14); }

bool Utils::isValidatePassword(const std::optional<std::string>& text) { return isAlnumRun(text, 6, 20); }

// "1", then 3x, 5x (x not 4) or 8x, then eight digits.
bool Utils::isValidateMobile(const std::optional<std::string>& text) {
    if (!text || text->size() != 11 || !allOf(*text, platform::isAsciiDigit)) return false;
    const std::string& number = *text;
    if (number[0] != '1') return false;
    switch (number[1]) {
    case '3':
    case '8':
        return true;
    case '5':
        return number[2] != '4';
    default:
        return false;
    }
}

// "[1-9][0-9]{4,}"
bool Utils::isValidateQQ(const std::optional<std::string>& text) {
    return text && text->size() >= 5 && (*text)[0] != '0' && allOf(*text, platform::isAsciiDigit);
}

// "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}". Neither part may hold "@", and the top-level part
// holds no dot, so the text splits at its one "@" and the domain at its last dot.
bool Utils::isValidateEmail(const std::optional<std::string>& text) {
    if (!text) return false;
    const std::string_view address = *text;
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    const bool localOk = allOf(local, [](char c) {
        return platform::isAsciiAlphanumeric(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
    });
    if (!localOk) return false;
    const std::size_t dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view host = domain.substr(0, dot);
    const std::string_view top = domain.substr(dot + 1);
    const bool hostOk = allOf(host, [](char c) { return platform::isAsciiAlphanumeric(c) || c == '.' || c == '-'; });
    return hostOk && top.size() >= 2 && top.size() <= 4 && allOf(top, platform::isAsciiAlpha);
}

// "^[一-龥]{2,8}$": two to eight ideographs U+4E00..U+9FA5.
bool Utils::isValidateNickname(const std::optional<std::string>& text) {
    // Eight ideographs take 24 bytes; a longer text cannot match and need not be decoded.
    if (!text || text->size() > 8 * 3) return false;
    const auto codePoints = core::decodeUtf8(*text);
    if (!codePoints || codePoints->size() < 2 || codePoints->size() > 8) return false;
    for (const char32_t c : *codePoints) {
        if (c < 0x4E00 || c > 0x9FA5) return false;
    }
    return true;
}

// GB 11643 with the ISO 7064 MOD 11-2 check character; neither the date nor the region is checked.
bool Utils::isValidateIdentityCard(const std::optional<std::string>& text) {
    if (!text) return false;
    const auto codePoints = core::decodeUtf8(*text);
    // Eighteen UTF-16 units; a character above U+FFFF (two units) can be neither a digit, nor blank, nor
    // the check character, so such a text is refused whatever its length.
    if (!codePoints || codePoints->size() != 18) return false;
    for (const char32_t c : *codePoints) {
        if (c > 0xFFFF) return false;
    }

    // The first 17 characters must scan as one integer to their end: blanks, a sign, then digits.
    std::size_t pos = 0;
    while (pos < 17 && core::isWhiteSpaceOrNewline((*codePoints)[pos])) ++pos;
    if (pos < 17 && ((*codePoints)[pos] == '+' || (*codePoints)[pos] == '-')) ++pos;
    if (pos == 17) return false;
    for (; pos < 17; ++pos) {
        const char32_t c = (*codePoints)[pos];
        if (c < '0' || c > '9') return false;
    }

    static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr std::array<char, 11> kCheck = {'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i) {
        const char32_t c = (*codePoints)[i];
        const int digit = c >= '0' && c <= '9' ? static_cast<int>(c - '0') : 0;
        sum += digit * kWeights[i];
    }
    char32_t last = (*codePoints)[17];
    if (last == 'x') last = 'X';
    return last == static_cast<char32_t>(kCheck[static_cast<std::size_t>(sum % 11)]);
}
