#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The platform's leading-number rules: skip leading white space and line ends, take an optional sign
// and the longest number that follows; whatever comes after is ignored, and a text that does not begin
// with a number gives 0. Never depends on the C locale.

// Saturates at the INT32 limits.
int intValue(std::string_view text);
// Saturates at the INT64 limits.
long long longLongValue(std::string_view text);
// Digits with an optional fraction and exponent ("1.0.3" is 1.0, ".5" is 0.5); overflow gives
// +-HUGE_VAL, underflow 0.
double doubleValue(std::string_view text);
float floatValue(std::string_view text);

// printf's "%.Nf" (N = fractionDigits, 0..100) in the "C" locale: "%.2f" and "%.0f" of the texts sent
// to servers, whatever locale the desktop toolkit has set.
std::string formatFixed(double value, int fractionDigits);

}  // namespace core
