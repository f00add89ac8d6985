#include "core/white_space.h"

#include "core/utf8.h"

namespace core {

bool isWhiteSpaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view skipLeadingWhiteSpace(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Step step = decodeUtf8At(text, pos);
        if (!step.valid || !isWhiteSpaceOrNewline(step.codePoint)) break;
        pos += step.length;
    }
    return text.substr(pos);
}

std::string_view trimWhiteSpaceAndNewlines(std::string_view text) {
    text = skipLeadingWhiteSpace(text);
    // Walk forward and remember where the last non-blank character ended; UTF-8 cannot be decoded
    // backwards safely when it may be broken.
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step step = decodeUtf8At(text, pos);
        pos += step.length;
        if (!step.valid || !isWhiteSpaceOrNewline(step.codePoint)) end = pos;
    }
    return text.substr(0, end);
}

}  // namespace core
