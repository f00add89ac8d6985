/*
 * Reads the order server's replies. readReplyObject accepts a body only when it parses as a JSON
 * object and then passes it to api::readServerReply. replyInteger turns any reply value into a
 * 64-bit integer without throwing, and requestErrorCode gives the code reported for a request that
 * got no answer.
 */
#include "pay/server_answer.h"

#include <cmath>
#include <limits>

#include "core/number_text.h"
#include "core/utils.h"

namespace pay {

namespace {

// The platform's URL error codes.
constexpr std::int64_t kUrlErrorUnknown = -1;
constexpr std::int64_t kUrlErrorTimedOut = -1001;
constexpr std::int64_t kUrlErrorCannotConnectToHost = -1004;
constexpr std::int64_t kUrlErrorServerCertificateUntrusted = -1202;
constexpr std::int64_t kUrlErrorDataLengthExceedsMaximum = -1103;

}  // namespace

std::optional<api::ServerReply> readReplyObject(std::string_view body) {
    // No JSON text holds a zero byte; the parser would take it for the end and read a prefix.
    if (body.find('\0') != std::string_view::npos) return std::nullopt;
    // This parse only checks for an object; readServerReply reads the original body again.
    const std::optional<nlohmann::json> parsed = Utils::toArrayOrNSDictionary(std::string(body));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return api::readServerReply(body);
}

std::int64_t replyInteger(const nlohmann::json& value) {
    using Limits = std::numeric_limits<std::int64_t>;
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        return value.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned:
        // Unsigned values above the int64 maximum saturate; for example, 2^64−1 gives the maximum.
        return value.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())
                   ? Limits::max()
                   : static_cast<std::int64_t>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        // Cuts toward zero: 3.9 gives 3 and −2.7 gives −2.
        const double number = std::trunc(value.get<double>());
        // NaN has no integer value, so it gives 0.
        if (std::isnan(number)) return 0;
        // Infinities and values out of range saturate before the cast, whose result would
        // otherwise be undefined.
        if (number <= static_cast<double>(Limits::min())) return Limits::min();
        if (number >= static_cast<double>(Limits::max())) return Limits::max();
        return static_cast<std::int64_t>(number);
    }
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string:
        // Text goes through core::longLongValue.
        return core::longLongValue(value.get_ref<const std::string&>());
    default:
        return 0;
    }
}

// The same mapping as in request_error_code.cpp: Timeout −1001, NoAnswer −1004, Tls −1202,
// TooLarge −1103, everything else −1.
std::int64_t requestErrorCode(platform::HttpError error) {
    switch (error) {
    case platform::HttpError::Timeout: return kUrlErrorTimedOut;
    case platform::HttpError::NoAnswer: return kUrlErrorCannotConnectToHost;
    case platform::HttpError::Tls: return kUrlErrorServerCertificateUntrusted;
    case platform::HttpError::TooLarge: return kUrlErrorDataLengthExceedsMaximum;
    case platform::HttpError::None:
    case platform::HttpError::Other: break;
    }
    return kUrlErrorUnknown;
}

}  // namespace pay
