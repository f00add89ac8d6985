#include "core/utf16.h"

#include "core/utf8.h"

namespace core {
namespace {

std::size_t unitsOf(const Utf8Step& step) { return step.valid && step.codePoint > 0xFFFF ? 2 : 1; }

}  // namespace

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Step step = decodeUtf8At(utf8, pos);
        units += unitsOf(step);
        pos += step.length;
    }
    return units;
}

std::size_t utf16PrefixBytes(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Utf8Step step = decodeUtf8At(utf8, pos);
        if (units + unitsOf(step) > maxUnits) break;
        units += unitsOf(step);
        pos += step.length;
    }
    return pos;
}

std::string utf16Prefix(std::string_view utf8, std::size_t maxUnits) {
    return toValidUtf8(utf8.substr(0, utf16PrefixBytes(utf8, maxUnits)));
}

}  // namespace core
