// Cookie values of login replies are decoded from outside input; decoding must never crash, and
// encoding then decoding any valid UTF-8 text gives it back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/utf8.h"
#include "core/utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto decoded = Utils::decodeString(text);
    if (decoded && !core::isValidUtf8(*decoded)) __builtin_trap();
    if (core::isValidUtf8(text)) {
        const auto roundTrip = Utils::decodeString(Utils::urlEncodedString(text));
        if (!roundTrip || *roundTrip != text) __builtin_trap();
    }
    return 0;
}
