#include "core/relative_time.h"

#include "core/number_text.h"
#include "core/utf16.h"
#include "core/utils.h"

namespace core {

namespace {

constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kTenDays = 864000;

// The whole part as the texts have always shown it: written with six decimals, the last seven
// characters cut off, so a value within half a millionth below the next whole number rounds up.
std::string wholePart(double value) {
    std::string text = formatFixed(value, 6);
    text.resize(text.size() > 7 ? text.size() - 7 : 0);
    return text;
}

}  // namespace

std::string relativeTimeText(const std::optional<std::string>& time, double nowSeconds) {
    if (!time || time->empty()) return {};
    long long moment = longLongValue(*time);
    if (utf16Length(*time) > 10) moment /= 1000;
    const double ago = nowSeconds - static_cast<double>(moment);
    if (ago / kHour < 1) {
        // A moment in the future also counts as one minute ago.
        const double minutes = ago / kMinute;
        return (minutes >= 1 ? wholePart(minutes) : std::string("1")) + "分钟前";
    }
    // Exactly one hour or one day ago falls through to the date, as it always has.
    if (ago / kHour > 1 && ago / kDay < 1) return wholePart(ago / kHour) + "小时前";
    if (ago / kDay > 1 && ago / kTenDays < 1) return wholePart(ago / kDay) + "天前";
    return Utils::timeWithFormater(time, std::string("yyyy-MM-dd"));
}

}  // namespace core
