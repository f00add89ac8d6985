/*
 * Turns the text of a cookie Expires attribute into seconds since 1970 UTC. parseCookieDate splits
 * the text at delimiter bytes, then offers each token in turn to the time, day-of-month, month and
 * year readers. The first token that fits a still-empty field fills it, and later tokens that fit
 * the same field are ignored. Two-digit years are widened and every field is range-checked against
 * the calendar. daysFromCivil turns the date into a day count, and the time of day is added to it;
 * no state is kept between calls.
 */
#include "platform/net/cookie_date.h"

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

namespace {

// The date parsing algorithm of RFC 6265 (5.1.1): tokens in any order, each field taken from the
// first token that fits it. Servers write every date form there is, so nothing stricter will do.

bool isDelimiter(unsigned char c) {
    // Letters, digits, ':' and '\t'-less control bytes or bytes from 0x7F up stay inside a token;
    // tab, space and all other printable ASCII punctuation split tokens.
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads minDigits..maxDigits digits at `pos`; the digits must not be followed by another digit.
bool readNumber(std::string_view token, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    // At most maxDigits digits are taken, and a longer run fails the check below: "12345" with a
    // maximum of 4 reads 1234, then sees '5' and returns false.
    while (pos < token.size() && isDigit(token[pos]) && count < maxDigits) {
        value = value * 10 + (token[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits) return false;
    return pos == token.size() || !isDigit(token[pos]);
}

bool readTime(std::string_view token, int& hour, int& minute, int& second) {
    std::size_t pos = 0;
    // Text after the seconds is not checked, so "08:49:37Z" fits as well as "08:49:37".
    if (!readNumber(token, pos, 1, 2, hour) || pos >= token.size() || token[pos++] != ':') return false;
    if (!readNumber(token, pos, 1, 2, minute) || pos >= token.size() || token[pos++] != ':') return false;
    return readNumber(token, pos, 1, 2, second);
}

bool readMonth(std::string_view token, int& month) {
    static constexpr std::array<std::string_view, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
    // Only the first three letters count and only A-Z is lowercased, so "November" and "NOVx" both
    // give 11.
    if (token.size() < 3) return false;
    char prefix[3];
    for (int i = 0; i < 3; ++i) {
        char c = token[static_cast<std::size_t>(i)];
        prefix[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::string_view(prefix, 3) == names[i]) {
            month = static_cast<int>(i) + 1;
            return true;
        }
    }
    return false;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's algorithm):
// independent of the process's time zone and locale, unlike timegm and strptime.
long long daysFromCivil(long long year, int month, int day) {
    // Counting the year from March puts the leap day at its end; for 1970-01-01 the year becomes
    // 1969, era 4, dayOfYear 306, dayOfEra 135080, and 584388 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    // Subtracting 399 first makes the division round toward minus infinity for negative years.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<long long> parseCookieDate(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isDelimiter(static_cast<unsigned char>(text[i]))) {
            if (i > start) tokens.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }

    bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    for (std::string_view token : tokens) {
        std::size_t pos = 0;
        // The order of the tests decides ambiguous tokens: in "06-Nov-94" the first number, "06",
        // becomes the day, and "94" falls through to the year once the day is taken.
        if (!haveTime && readTime(token, hour, minute, second)) {
            haveTime = true;
        } else if (pos = 0; !haveDay && readNumber(token, pos, 1, 2, day)) {
            haveDay = true;
        } else if (!haveMonth && readMonth(token, month)) {
            haveMonth = true;
        } else if (pos = 0; !haveYear && readNumber(token, pos, 2, 4, year)) {
            haveYear = true;
        }
    }
    if (!haveTime || !haveDay || !haveMonth || !haveYear) return std::nullopt;

    // "94" becomes 1994 and "06" becomes 2006; three-digit years stay as read and fail the 1601
    // check below.
    if (year >= 70 && year <= 99) year += 1900;
    else if (year >= 0 && year <= 69) year += 2000;
    if (year < 1601 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // readMonth only yields 1 to 12, so the table index is in range; "29 Feb 1900" is refused and
    // "29 Feb 2000" accepted.
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;

    // "06 Nov 1994 08:49:37" gives 9075 days × 86400 + 31777 = 784111777.
    return daysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

}  // namespace platform
