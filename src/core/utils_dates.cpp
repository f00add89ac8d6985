/*
 * Turns a stored time text in seconds or milliseconds into a formatted date text, and gives
 * relative-time wording measured against the current clock.
 */
#include <chrono>

#include "core/number_text.h"
#include "core/relative_time.h"
#include "core/utf16.h"
#include "core/utils.h"
#include "platform/base/date_format.h"

std::string Utils::timeWithFormater(const std::optional<std::string>& time, const std::optional<std::string>& format) {
    if (!time || time->empty()) return {};
    std::string seconds = *time;
    // A text of eleven or more UTF-16 units is taken as milliseconds: "12345678901" becomes
    // "12345678". Shorter second counts pass unchanged.
    if (core::utf16Length(seconds) >= 11) seconds = std::to_string(core::longLongValue(seconds) / 1000);
    // A missing or empty format falls back to year-month-day.
    const std::string pattern = format && !format->empty() ? *format : std::string("yyyy-MM-dd");
    return platform::formatDate(core::doubleValue(seconds), pattern);
}

std::string Utils::intervalSinceNow(const std::optional<std::string>& time) {
    // Seconds since the epoch, fractional, as relativeTimeText expects them.
    const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
    return core::relativeTimeText(time, now.count());
}
