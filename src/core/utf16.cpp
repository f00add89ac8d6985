/*
 * Thin forwards to the platform's UTF-16 counting; utf16Prefix also passes the cut bytes through
 * toValidUtf8, so any broken byte kept in the prefix becomes U+FFFD.
 */
#include "core/utf16.h"

#include "core/utf8.h"
#include "platform/base/utf16.h"

namespace core {

std::size_t utf16Length(std::string_view utf8) { return platform::utf16::length(utf8); }

std::size_t utf16PrefixBytes(std::string_view utf8, std::size_t maxUnits) {
    return platform::utf16::byteOffset(utf8, maxUnits);
}

std::string utf16Prefix(std::string_view utf8, std::size_t maxUnits) {
    return toValidUtf8(utf8.substr(0, utf16PrefixBytes(utf8, maxUnits)));
}

}  // namespace core
