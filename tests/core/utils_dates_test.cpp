// Date texts: formatted dates in the device's time zone and relative times.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/relative_time.h"
#include "core/utils.h"

namespace {

// The device's time zone for the life of the object (POSIX zone texts need no zone database).
class ScopedTimeZone {
public:
    // Saves the previous TZ only if one was set, then sets the new zone. tzset makes the C library
    // reload the zone before any later local-time conversion.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back the saved TZ, or unsets TZ if there was none, and calls tzset again so later tests
    // convert in the original zone.
    ~ScopedTimeZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // Copying is deleted so that two objects cannot each restore TZ on destruction.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty means TZ was unset when the object was made.
    std::optional<std::string> old_;
};

// POSIX zone texts invert the sign: "CST-8" is UTC+8 and "EST5" is UTC−5, so time 0 falls on
// 1969-12-31 there. An empty or absent format gives yyyy-MM-dd. A time of 11 or more characters is
// read as milliseconds: 10000000000 ms is 10,000,000 s, which is 115 days plus 64,000 s, giving
// 1970-04-26 17:46:40. Fractional seconds reach SSS, and an empty or absent time gives an empty
// text.
TEST(UtilsDates, TimeWithFormaterWritesTheDateInTheDevicesZone) {
    // 1700000000 is 2023-11-14 22:13:20 UTC, a Tuesday; in UTC+8 it is Wednesday 06:13:20.
    struct Case {
        const char* zone;
        std::optional<std::string> time, format;
        std::string expected;
    } cases[] = {
        {"CST-8", "0", "", "1970-01-01"},
        {"EST5", "0", "", "1969-12-31"},
        {"CST-8", "0", std::nullopt, "1970-01-01"},
        {"UTC0", "1700000000", "yyyy-MM-dd HH:mm:ss", "2023-11-14 22:13:20"},
        {"CST-8", "1700000000", "yyyy-MM-dd HH:mm:ss", "2023-11-15 06:13:20"},
        {"CST-8", "1700000000999", "yyyy-MM-dd HH:mm:ss", "2023-11-15 06:13:20"},  // milliseconds, cut
        {"UTC0", "10000000000", "yyyy-MM-dd HH:mm:ss", "1970-04-26 17:46:40"},     // 11 characters: milliseconds
        {"UTC0", "9999999999", "yyyy", "2286"},                                    // 10 characters: seconds
        {"CST-8", "1700000000", "yyyy年M月d日 EEEE a h:mm", "2023年11月15日 星期三 上午 6:13"},
        {"UTC0", "1700000000", "yy MMM MMMM E a hh 'at' H''", "23 11月 十一月 周二 下午 10 at 22'"},
        {"UTC0", "1700.25", "ss.SSS", "20.250"},
        {"UTC0", "", "yyyy", ""},
        {"UTC0", std::nullopt, "yyyy", ""},
    };
    for (const Case& c : cases) {
        // The zone is set for each case and restored when the iteration ends.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(Utils::timeWithFormater(c.time, c.format), c.expected)
            << c.zone << " " << c.time.value_or("(none)") << " " << c.format.value_or("(none)");
    }
}

// Buckets are exclusive at both ends. Under an hour gives whole minutes, at least 1; future times
// also give 1 minute. Over an hour and under a day gives hours, and over a day and under ten days
// gives days. Exactly 3600, exactly 86400, and 864000 seconds or more give the date. Texts with
// milliseconds give the same results.
TEST(UtilsDates, RelativeTimeInMinutesHoursDaysOrTheDate) {
    ScopedTimeZone zone("UTC0");
    const double now = 1700000000;  // 2023-11-14 22:13:20 UTC
    // ago(s) gives now − s as a text of seconds; appending "000" turns it into milliseconds.
    const auto ago = [&](long long seconds) { return std::to_string(static_cast<long long>(now) - seconds); };
    struct Case {
        std::optional<std::string> time;
        std::string expected;
    } cases[] = {
        {ago(30), "1分钟前"},
        {ago(-600), "1分钟前"},  // in the future
        {ago(330), "5分钟前"},
        {ago(3599), "59分钟前"},
        {ago(3600), "2023-11-14"},  // exactly an hour
        {ago(3601), "1小时前"},
        {ago(7200), "2小时前"},
        {ago(86399), "23小时前"},
        {ago(86400), "2023-11-13"},  // exactly a day
        {ago(3 * 86400), "3天前"},
        {ago(864000 - 1), "9天前"},
        {ago(864000), "2023-11-04"},
        {ago(12 * 86400), "2023-11-02"},
        {ago(7200) + "000", "2小时前"},           // milliseconds
        {ago(12 * 86400) + "123", "2023-11-02"},  // milliseconds, as a date
        {"", ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::relativeTimeText(c.time, now), c.expected) << c.time.value_or("(none)");
}

// The offsets sit far from the bucket edges, so a second passing between reading the clock here
// and the call cannot change the result.
TEST(UtilsDates, IntervalSinceNowReadsTheWallClock) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    EXPECT_EQ(Utils::intervalSinceNow(std::to_string(now - 7200)), "2小时前");
    EXPECT_EQ(Utils::intervalSinceNow(std::to_string(now - 3 * 86400) + "000"), "3天前");
}

}  // namespace
