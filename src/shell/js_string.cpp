#include "shell/js_string.h"

#include "core/utf8.h"

namespace shell {

namespace {

void appendUnicodeEscape(std::string& out, char32_t codePoint) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(codePoint >> shift) & 0xF]);
}

}  // namespace

std::string jsStringContent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const core::Utf8Step step = core::decodeUtf8At(text, pos);
        const char32_t c = step.codePoint;
        switch (c) {
            case U'\\': out += "\\\\"; break;
            case U'"': out += "\\\""; break;
            case U'\'': out += "\\'"; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'<':
            case 0x2028:
            case 0x2029:
            case 0x7F: appendUnicodeEscape(out, c); break;
            default:
                if (c < 0x20)
                    appendUnicodeEscape(out, c);
                else if (step.valid)
                    out.append(text.substr(pos, step.length));
                else
                    core::appendUtf8(out, core::kReplacementCharacter);
        }
        pos += step.length;
    }
    return out;
}

}  // namespace shell
