/*
 * Escapes text for a JavaScript string literal by walking it one UTF-8 character at a time.
 * Characters that could end or break the literal get a backslash escape, the rest are copied, and
 * broken sequences become U+FFFD.
 */
#include "shell/js_string.h"

#include "core/utf8.h"
#include "platform/base/ascii_text.h"

namespace shell {

namespace {

// "\uXXXX": every character escaped here lies below U+10000, so two bytes hold it.
void appendUnicodeEscape(std::string& out, char32_t codePoint) {
    // Splits the code point into its high and low byte for hexUpper; U+2028, for example, gives
    // the bytes 0x20 and 0x28.
    const char units[] = {static_cast<char>(codePoint >> 8), static_cast<char>(codePoint & 0xFF)};
    out += "\\u" + platform::hexUpper(std::string_view(units, 2));
}

}  // namespace

std::string jsStringContent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const core::Utf8Step step = core::decodeUtf8At(text, pos);
        const char32_t c = step.codePoint;
        switch (c) {
        case U'\\':
            out += "\\\\";
            break;
        case U'"':
            out += "\\\"";
            break;
        case U'\'':
            out += "\\'";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'<':
        case 0x2028:
        case 0x2029:
        case 0x7F:
            appendUnicodeEscape(out, c);
            break;
        default:
            if (c < 0x20) appendUnicodeEscape(out, c);
            else if (step.valid) out.append(text.substr(pos, step.length));
            else core::appendUtf8(out, core::kReplacementCharacter);
        }
        // Advances by the step's length, so an invalid sequence is replaced once per step rather
        // than once per byte.
        pos += step.length;
    }
    return out;
}

}  // namespace shell
