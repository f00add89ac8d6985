#include "api/server_reply.h"

#include <cmath>
#include <concepts>
#include <limits>

#include "core/number_text.h"
#include "core/utils.h"

namespace api {

namespace {

// Saturating, so that a huge status such as 2^32 + 1 can never wrap round to 1 (success).
template <std::signed_integral Integer>
Integer saturated(std::int64_t value) {
    using Limits = std::numeric_limits<Integer>;
    if (value <= Limits::min()) return Limits::min();
    if (value >= Limits::max()) return Limits::max();
    return static_cast<Integer>(value);
}

template <std::signed_integral Integer>
Integer replyNumber(const nlohmann::json& value) {
    using Limits = std::numeric_limits<Integer>;
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        return saturated<Integer>(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return value.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())
                   ? Limits::max()
                   : static_cast<Integer>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        const double number = std::trunc(value.get<double>());
        if (std::isnan(number)) return 0;
        if (number <= static_cast<double>(Limits::min())) return Limits::min();
        if (number >= static_cast<double>(Limits::max())) return Limits::max();
        return static_cast<Integer>(number);
    }
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string:
        return saturated<Integer>(core::longLongValue(value.get_ref<const std::string&>()));
    default:
        return 0;
    }
}

}  // namespace

std::int32_t replyStatus(const nlohmann::json& value) { return replyNumber<std::int32_t>(value); }

std::int64_t replyInteger(const nlohmann::json& value) { return replyNumber<std::int64_t>(value); }

std::optional<ServerReply> readReplyObject(std::string_view body) {
    // No JSON text holds a zero byte; the parser would take it for the end and read a prefix.
    if (body.find('\0') != std::string_view::npos) return std::nullopt;
    const std::optional<nlohmann::json> parsed = Utils::toArrayOrNSDictionary(std::string(body));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    ServerReply reply;
    if (const auto status = parsed->find("status"); status != parsed->end()) reply.status = replyStatus(*status);
    if (const auto info = parsed->find("info"); info != parsed->end() && info->is_string())
        reply.info = info->get<std::string>();
    if (const auto data = parsed->find("data"); data != parsed->end()) reply.data = *data;
    return reply;
}

ServerReply readServerReply(std::string_view body) { return readReplyObject(body).value_or(ServerReply{}); }

}  // namespace api
