/*
 * Converts any JSON value to a signed whole number of the requested width by switching on the
 * value's stored type. Both public functions share one template and differ only in the target
 * type.
 */
#include "core/json_number.h"

#include <cmath>
#include <concepts>
#include <limits>
#include <string>

#include "core/number_text.h"

namespace core {

namespace {

// Saturating, so that a huge value such as 2^32 + 1 can never wrap round to 1.
template <std::signed_integral Integer>
Integer saturatedTo(std::int64_t value) {
    using Limits = std::numeric_limits<Integer>;
    if (value <= Limits::min()) return Limits::min();
    if (value >= Limits::max()) return Limits::max();
    return static_cast<Integer>(value);
}

template <std::signed_integral Integer>
Integer wholeNumberOf(const nlohmann::json& value) {
    using Limits = std::numeric_limits<Integer>;
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        return saturatedTo<Integer>(value.get<std::int64_t>());
    // An unsigned value cannot fall below the minimum, so only the upper bound is checked: 2^40
    // read by jsonInt32 gives 2147483647.
    case nlohmann::json::value_t::number_unsigned:
        return value.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())
                   ? Limits::max()
                   : static_cast<Integer>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        // The value is cut toward zero before clamping, so -2.7 becomes -2, and 3e10 read as 32
        // bits becomes 2147483647; infinities fall into the clamps.
        const double number = std::trunc(value.get<double>());
        if (std::isnan(number)) return 0;
        if (number <= static_cast<double>(Limits::min())) return Limits::min();
        if (number >= static_cast<double>(Limits::max())) return Limits::max();
        return static_cast<Integer>(number);
    }
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string:
        // The text is parsed as a 64-bit leading number first, so "42abc" gives 42, and a text
        // beyond the 64-bit range saturates before it is narrowed.
        return saturatedTo<Integer>(longLongValue(value.get_ref<const std::string&>()));
    default:
        return 0;
    }
}

}  // namespace

std::int32_t jsonInt32(const nlohmann::json& value) { return wholeNumberOf<std::int32_t>(value); }

std::int64_t jsonInt64(const nlohmann::json& value) { return wholeNumberOf<std::int64_t>(value); }

}  // namespace core
