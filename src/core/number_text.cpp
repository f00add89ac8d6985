/*
 * Reads numbers from the start of a text in a lenient way: leading white space and one sign are
 * skipped, digits are read up to the first non-digit, and out-of-range values saturate instead of
 * failing. Floating-point reading first isolates the decimal prefix by hand, then hands it to
 * from_chars. On a range error, the prefix's rough magnitude decides between infinity and zero.
 */
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/white_space.h"
#include "platform/base/ascii_text.h"

namespace core {
namespace {

// Consumes an optional sign; returns true for "-".
bool takeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// Splits off the leading decimal number ("12", "1.5", ".5e-3") and tells whether the number is so
// large (true) or so small (false) that a parser running out of range means overflow or underflow.
struct DecimalPrefix {
    std::string_view digits;  // without sign
    bool large = false;
};

// magnitude counts the significant integer digits, minus the leading zeros after the point, plus
// the exponent: "123.4e5" gives 8 (large), "0.05" gives -1 and "5" gives 1.
DecimalPrefix leadingDecimal(std::string_view text) {
    std::size_t pos = 0;
    long long magnitude = 0;  // decimal exponent of the first significant digit, roughly
    bool seenSignificant = false;
    bool anyDigit = false;
    while (pos < text.size() && platform::isAsciiDigit(text[pos])) {
        if (text[pos] != '0') seenSignificant = true;
        if (seenSignificant) ++magnitude;
        anyDigit = true;
        ++pos;
    }
    if (pos < text.size() && text[pos] == '.') {
        std::size_t fraction = pos + 1;
        while (fraction < text.size() && platform::isAsciiDigit(text[fraction])) {
            if (!seenSignificant) {
                if (text[fraction] != '0') {
                    seenSignificant = true;
                } else {
                    --magnitude;
                }
            }
            anyDigit = true;
            ++fraction;
        }
        // A dot joins the number only if digits stand on at least one side of it: "1." and ".5"
        // keep the dot, while a lone "." yields nothing.
        if (anyDigit) pos = fraction;
    }
    if (!anyDigit) return {};

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::string_view exponent = text.substr(pos + 1);
        const bool negative = takeSign(exponent);
        std::size_t digits = 0;
        long long value = 0;
        while (digits < exponent.size() && platform::isAsciiDigit(exponent[digits])) {
            // The exponent is capped at 10^9, so a very long exponent cannot overflow magnitude.
            value = std::min(value * 10 + (exponent[digits] - '0'), 1'000'000'000LL);
            ++digits;
        }
        if (digits > 0) {
            pos = static_cast<std::size_t>(exponent.data() + digits - text.data());
            magnitude += negative ? -value : value;
        }
    }
    return {text.substr(0, pos), magnitude > 0};
}

template <typename Float>
Float leadingFloat(std::string_view text) {
    text = skipLeadingWhiteSpace(text);
    // The sign is taken here because leadingDecimal accepts none, so "--5" and "+-5" give 0, and
    // "inf" or "nan" never reach from_chars.
    const bool negative = takeSign(text);
    const DecimalPrefix prefix = leadingDecimal(text);
    if (prefix.digits.empty()) return Float{0};
    Float value{0};
    const auto result = std::from_chars(prefix.digits.data(), prefix.digits.data() + prefix.digits.size(), value,
                                        std::chars_format::general);
    // "1e400" overflows to infinity, and "1e-400" (magnitude -399) underflows to 0. The sign is
    // applied afterwards, so "-1e400" gives negative infinity.
    if (result.ec == std::errc::result_out_of_range) {
        value = prefix.large ? std::numeric_limits<Float>::infinity() : Float{0};
    } else if (result.ec != std::errc{}) {
        value = Float{0};
    }
    return negative ? -value : value;
}

}  // namespace

long long longLongValue(std::string_view text) {
    text = skipLeadingWhiteSpace(text);
    const bool negative = takeSign(text);
    constexpr auto kLimit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // A negative number may reach one past the positive maximum, which is the magnitude of the
    // long long minimum.
    const unsigned long long limit = negative ? kLimit + 1 : kLimit;
    unsigned long long value = 0;
    for (const char c : text) {
        if (!platform::isAsciiDigit(c)) break;
        const auto digit = static_cast<unsigned long long>(c - '0');
        // The check comes before the multiplication, so the product never wraps. Once the value is
        // at the limit, every further digit keeps it there, so "99999999999999999999" gives the
        // maximum.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    if (!negative) return static_cast<long long>(value);
    // kLimit + 1 has no positive long long, so it maps straight to the minimum instead of being
    // negated.
    return value == kLimit + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(value);
}

int intValue(std::string_view text) {
    const long long value = longLongValue(text);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double doubleValue(std::string_view text) { return leadingFloat<double>(text); }

float floatValue(std::string_view text) { return leadingFloat<float>(text); }

std::string formatFixed(double value, int fractionDigits) {
    // The largest double in fixed notation has 309 integer digits.
    std::array<char, 320 + 100> buffer{};
    // Negative counts become 0 and large ones 100, so formatFixed(2.567, -3) gives "3". A sign,
    // 309 digits, a point and 100 fraction digits still fit the buffer.
    const int precision = std::clamp(fractionDigits, 0, 100);
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, precision);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace core
