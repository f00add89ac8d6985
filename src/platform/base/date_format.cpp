/*
 * formatDate clamps the moment, splits it into whole seconds and a fraction, and turns the seconds
 * into local calendar fields with localtime_r. It then scans the pattern. Quoted runs are copied
 * literally and other non-letters are copied as they are. Each run of one repeated letter goes to
 * field(), which picks the text by letter and run length, using the Chinese labels and tables
 * above.
 */
#include "platform/base/date_format.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/base/ascii_text.h"

namespace platform {

namespace {

constexpr double kFirstMoment = -62135596800.0;  // 0001-01-01 00:00:00 UTC
constexpr double kLastMoment = 253402300799.0;   // 9999-12-31 23:59:59 UTC

constexpr const char* kChineseNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
constexpr const char* kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};

// The sign stays outside the padding: padded(-5, 3) gives "-005", and padded(42, 1) gives "42",
// since padding never cuts.
std::string padded(long long value, std::size_t digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

struct Moment {
    std::tm local{};
    double fraction = 0;  // of the second, 0 <= fraction < 1
};

std::string field(char letter, std::size_t count, const Moment& m) {
    const std::tm& t = m.local;
    const int hour12 = t.tm_hour % 12;
    switch (letter) {
    case 'G':
        return "公元";
    case 'y': {
        const long long year = t.tm_year + 1900LL;
        // "yy" gives the last two digits (2024 gives "24"); any other count pads the full year, so
        // year 987 with "yyyy" gives "0987". The clamp keeps the year at 1 or above.
        return count == 2 ? padded(year % 100, 2) : padded(year, count);
    }
    case 'M':
        // Four or more letters take the month's entry from kChineseNumbers plus a suffix. Three
        // letters give the unpadded number plus the same suffix. One or two give the zero-padded
        // number.
        if (count >= 4) return std::string(kChineseNumbers[t.tm_mon]) + "月";
        if (count == 3) return std::to_string(t.tm_mon + 1) + "月";
        return padded(t.tm_mon + 1, count);
    case 'd':
        return padded(t.tm_mday, count);
    case 'E':
        // Four or more letters use the longer prefix. The table starts at Sunday, because tm_wday
        // is 0 for Sunday.
        return std::string(count >= 4 ? "星期" : "周") + kWeekdays[t.tm_wday];
    case 'a':
        return t.tm_hour < 12 ? "上午" : "下午";
    case 'H':
        return padded(t.tm_hour, count);
    case 'h':
        // 'h' runs 1..12, so hours 0 and 12 both give 12. 'K' runs 0..11, and 'k' runs 1..24 with
        // midnight as 24.
        return padded(hour12 == 0 ? 12 : hour12, count);
    case 'K':
        return padded(hour12, count);
    case 'k':
        return padded(t.tm_hour == 0 ? 24 : t.tm_hour, count);
    case 'm':
        return padded(t.tm_min, count);
    case 's':
        return padded(t.tm_sec, count);
    case 'S': {
        // The fraction of the second cut (not rounded) to `count` digits.
        const std::size_t digits = std::min<std::size_t>(count, 9);
        const auto scaled =
            static_cast<long long>(std::floor(m.fraction * std::pow(10.0, static_cast<double>(digits))));
        return padded(scaled, digits) + std::string(count - digits, '0');
    }
    default:
        // Any other letter, such as 'z', is written back as the same run of letters.
        return std::string(count, letter);
    }
}

}  // namespace

std::string formatDate(double secondsSince1970, std::string_view pattern) {
    // NaN and the infinities are treated as the epoch itself.
    if (!std::isfinite(secondsSince1970)) secondsSince1970 = 0;
    secondsSince1970 = std::clamp(secondsSince1970, kFirstMoment, kLastMoment);
    // floor, not truncation, keeps the fraction in [0, 1) for earlier moments: -1.25 gives a whole
    // of -2 and a fraction of 0.75.
    const double whole = std::floor(secondsSince1970);
    Moment moment;
    moment.fraction = secondsSince1970 - whole;
    const auto seconds = static_cast<std::time_t>(whole);
    // If the local conversion fails, the whole result is empty, not partly written.
    if (!localtime_r(&seconds, &moment.local)) return {};

    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Outside quotes, "''" writes one quote and opens no quoted text.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            // Quoted text runs to the next lone quote ("''" inside it is one quote), or to the end.
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != '\'') {
                    out += pattern[i];
                } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                    out += '\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (!isAsciiAlpha(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t count = 1;
        while (i + count < pattern.size() && pattern[i + count] == c) ++count;
        out += field(c, count, moment);
        i += count;
    }
    return out;
}

}  // namespace platform
