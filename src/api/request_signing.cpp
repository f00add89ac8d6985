/*
 * Produces the request time as whole milliseconds since 1970, and a signature that is the MD5 of
 * the field values joined in order, optionally followed by the signing key.
 */
#include "api/request_signing.h"

#include <chrono>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/null_text.h"
#include "core/number_text.h"

namespace api {

std::string RequestTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Counting seconds as a double keeps the sub-second part, so the millisecond text is not cut
    // to whole seconds.
    return RequestTime(std::chrono::duration<double>(sinceEpoch).count());
}

// For example, 2.0004 seconds becomes 2000.4 and is written as "2000".
std::string RequestTime(double secondsSince1970) { return core::formatFixed(secondsSince1970 * 1000.0, 0); }

std::string RequestSignSource(const std::vector<std::optional<std::string>>& values, bool appendKey) {
    std::string source;
    for (const std::optional<std::string>& value : values) source += core::textOrNull(value);
    if (appendKey) source += AppSettings::Get().SigningKey;
    return source;
}

std::string RequestSign(const std::vector<std::optional<std::string>>& values, bool appendKey) {
    return Config::md5(RequestSignSource(values, appendKey));
}

}  // namespace api
