/*
 * Makes a random version 4 UUID: sixteen random bytes get their version and variant bits set, and
 * are then written as upper-case hex in hyphenated groups.
 */
#include "platform/base/uuid.h"

#include <array>

#include "platform/base/ascii_text.h"
#include "platform/base/random_bytes.h"

namespace platform {

std::string makeUuidString() {
    std::array<unsigned char, 16> bytes{};
    fillRandomBytes(bytes.data(), bytes.size());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    const std::string hex = hexUpper(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // At two digits per byte, the 32 digits split at 8, 12, 16 and 20 into groups of 8-4-4-4-12,
    // giving 36 characters with the hyphens.
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20);
}

}  // namespace platform
