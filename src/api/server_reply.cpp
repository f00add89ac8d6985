#include "api/server_reply.h"

#include <cmath>
#include <limits>

#include "core/number_text.h"
#include "core/utils.h"

namespace api {

namespace {

constexpr auto kLowest = std::numeric_limits<std::int32_t>::min();
constexpr auto kHighest = std::numeric_limits<std::int32_t>::max();

// Saturating, so that a huge status such as 2^32 + 1 can never wrap round to 1 (success).
template <class Number>
std::int32_t clamped(Number value) {
    if (value <= static_cast<Number>(kLowest)) return kLowest;
    if (value >= static_cast<Number>(kHighest)) return kHighest;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t replyStatus(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        return clamped(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return value.get<std::uint64_t>() > static_cast<std::uint64_t>(kHighest)
                   ? kHighest
                   : static_cast<std::int32_t>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        return clamped(std::trunc(value.get<double>()));
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string:
        return core::intValue(value.get_ref<const std::string&>());
    default:
        return 0;
    }
}

ServerReply readServerReply(std::string_view body) {
    ServerReply reply;
    // No JSON text holds a zero byte; the parser would take it for the end and read a prefix.
    if (body.find('\0') != std::string_view::npos) return reply;
    const std::optional<nlohmann::json> parsed = Utils::toArrayOrNSDictionary(std::string(body));
    if (!parsed || !parsed->is_object()) return reply;
    if (const auto status = parsed->find("status"); status != parsed->end()) reply.status = replyStatus(*status);
    if (const auto info = parsed->find("info"); info != parsed->end() && info->is_string())
        reply.info = info->get<std::string>();
    if (const auto data = parsed->find("data"); data != parsed->end()) reply.data = *data;
    return reply;
}

}  // namespace api
