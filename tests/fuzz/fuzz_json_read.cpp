// Order data read back from the payment queue is outside input: reading it, and writing what was
// read, must never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = Utils::toArrayOrNSDictionary(text);
    if (!value) return 0;
    const std::string written = Utils::toJSONData(*value);
    // What was read is valid JSON with valid UTF-8 texts, so it writes and reads back to itself.
    if (!value->is_null()) {
        const auto again = Utils::toArrayOrNSDictionary(written);
        if (!again || *again != *value) __builtin_trap();
    }
    Utils::convertNullValue(*value);
    return 0;
}
