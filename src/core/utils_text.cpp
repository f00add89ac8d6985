// Percent-encoding and decoding, masking and random codes.
#include <algorithm>
#include <random>
#include <string_view>

#include "core/null_text.h"
#include "core/utf16.h"
#include "core/utf8.h"
#include "core/utils.h"
#include "platform/base/ascii_text.h"

std::string Utils::urlEncodedString(const std::optional<std::string>& text) {
    // A missing stored value (no login cookie yet) still forms the request or the script, as "(null)".
    if (!text) return core::textOrNull(text);
    return platform::percentEncode(*text);
}

// A "%" that is not followed by two hex digits is kept as it stands: cookie values from servers are
// not always clean, and dropping the whole value for one stray "%" would lose the login.
std::optional<std::string> Utils::decodeString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::optional<std::string> out = platform::percentDecode(*text, {.keepStrayPercent = true});
    if (!out || !core::isValidUtf8(*out)) return std::nullopt;
    return out;
}

// Positions and lengths count UTF-16 units, as the platform's texts do. A range reaching past the text
// is clipped to it and a negative one masks nothing, where the platform would have thrown.
std::string Utils::hidestr(const std::string& text, std::int64_t start, std::int64_t len) {
    if (text.empty()) return text;
    const std::string valid = core::toValidUtf8(text);
    const auto length = static_cast<std::int64_t>(core::utf16Length(valid));
    // Bound the arguments first so that the arithmetic below cannot overflow; the bounds keep every
    // case apart (zero, negative, past the end).
    start = std::clamp<std::int64_t>(start, -1, length + 1);
    len = std::clamp<std::int64_t>(len, -1, length + 1);
    if (start == 0) start = length - len;
    if (len == 0) len = length - start;
    start = std::clamp<std::int64_t>(start, 0, length);
    if (len < 1) return valid;
    const std::int64_t end = start + std::min(len, length - start);

    const std::size_t from = core::utf16PrefixBytes(valid, static_cast<std::size_t>(start));
    const std::size_t to = core::utf16PrefixBytes(valid, static_cast<std::size_t>(end));
    const std::size_t stars = core::utf16Length(std::string_view(valid).substr(from, to - from));
    return valid.substr(0, from) + std::string(stars, '*') + valid.substr(to);
}

std::string Utils::getVerificationCode(std::int64_t count) {
    static constexpr char kAlphabet[] = "234567ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static_assert(sizeof(kAlphabet) - 1 == 32);
    const std::int64_t n = count < 2 ? 1 : count;
    std::random_device random;
    std::string code;
    code.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const std::uint32_t value = random();
        code.push_back(kAlphabet[value % 32]);
    }
    return code;
}
