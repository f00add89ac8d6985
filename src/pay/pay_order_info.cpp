/*
 * Turns the page's JSON values into the text the order requests use, and builds the PayOrderInfo
 * object a payment carries. collectPayOrderInfo reads the store's price through priceNumber and
 * copies the PayInfo members named in kCollected. orderSignable reads price, gid and sid back
 * through memberText and valueText, and joinsWithoutNull checks that the signature source built
 * from them never holds the missing-value text. readPayOrderInfo reads such an object back from an
 * application user name.
 */
#include "pay/pay_order_info.h"

#include <cmath>
#include <cstdint>

#include "api/request_signing.h"
#include "core/null_text.h"
#include "core/number_text.h"
#include "core/utils.h"

namespace pay {

namespace {

// Beyond this a double no longer holds every whole number exactly.
constexpr double kExactWholeLimit = 9007199254740992.0;  // 2^53

// The page's keys in the order they are collected, with the names the order data gives them.
const std::pair<const char*, const char*> kCollected[] = {{"gameid", "gid"},
                                                          {"serverid", "sid"},
                                                          {"goodid", "goodid"},
                                                          {"ext", "ext"}};

}  // namespace

// Never throws. Each JSON kind has its own case, so "6" and 6 both give "6", and true gives "1".
std::optional<std::string> valueText(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        return std::nullopt;
    case nlohmann::json::value_t::string:
        return value.get<std::string>();
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "1" : "0";
    case nlohmann::json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        // A whole number read back from JSON text as 6.0 still reads "6", as the price did.
        const double number = value.get<double>();
        // 6.0 gives "6" through the integer cast. 2.5 fails the trunc test and is dumped as "2.5".
        // 1e300 is whole but beyond the limit, where the cast to int64 would overflow, so it is
        // dumped too.
        if (std::trunc(number) == number && std::fabs(number) < kExactWholeLimit)
            return std::to_string(static_cast<std::int64_t>(number));
        return value.dump();
    }
    default:
        // Arrays, objects and binary values are dumped compactly, and the replace handler swaps
        // invalid UTF-8 for a replacement character instead of throwing.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

// Gives nullopt for a non-object, an absent member, or a member that is JSON null.
std::optional<std::string> memberText(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(name);
    return found == object.end() ? std::nullopt : valueText(*found);
}

nlohmann::json priceNumber(const std::string& decimalText) {
    // Without exceptions a bad text parses to a discarded value. "6" gives the integer 6 and
    // "0.99" the float 0.99; anything else, such as "" or "6,5", falls back to core::doubleValue.
    nlohmann::json parsed = nlohmann::json::parse(decimalText, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_number()) return parsed;
    return core::doubleValue(decimalText);
}

nlohmann::json collectPayOrderInfo(const std::string& price, const std::string& productIdentifier,
                                   const nlohmann::json& payInfo) {
    // "price" and "pid" are always present, even when payInfo is not an object.
    nlohmann::json order = {{"price", priceNumber(price)}, {"pid", productIdentifier}};
    if (!payInfo.is_object()) return order;
    for (const auto& [key, member] : kCollected) {
        const auto found = payInfo.find(key);
        // This is a stop, not a skip: with "serverid" missing, "goodid" and "ext" are not copied
        // even if present. A JSON null counts as missing.
        if (found == payInfo.end() || found->is_null()) break;
        // Copies the value as it stands, so "gid" may be a number rather than text.
        order[member] = *found;
    }
    return order;
}

// Joins without keys as the signature does. Any occurrence of the missing-value text fails,
// whether a value was absent or the text stood inside one value or across two.
bool joinsWithoutNull(const std::vector<std::optional<std::string>>& values) {
    // A missing value joins as "(null)" too.
    return api::RequestSignSource(values, /*appendKey=*/false).find(core::textOrNull(std::nullopt)) ==
           std::string::npos;
}

// For example, an order without "sid" gives nullopt there, which joins as the missing-value text,
// so the result is false.
bool orderSignable(const nlohmann::json& orderInfo) {
    return joinsWithoutNull(
        {memberText(orderInfo, "price"), memberText(orderInfo, "gid"), memberText(orderInfo, "sid")});
}

std::optional<nlohmann::json> readPayOrderInfo(const std::optional<std::string>& applicationUsername) {
    std::optional<nlohmann::json> parsed = Utils::toArrayOrNSDictionary(applicationUsername);
    // toArrayOrNSDictionary may also give arrays or bare values; only objects are kept.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

}  // namespace pay
