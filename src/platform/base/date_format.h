#pragma once
// Dates written the way the phone's date formatter writes them for the locale "zh_CN", in the
// device's time zone (the process's local time zone, TZ).
#include <string>
#include <string_view>

namespace platform {

// The moment `secondsSince1970` after 1 January 1970 00:00 UTC, written by a Unicode date pattern
// ("yyyy-MM-dd HH:mm:ss"). Fields: G, y, M, d, E, a, H, h, K, k, m, s, S; text between single
// quotes is literal ("''" is one quote); every other character is copied. Moments outside the
// years 1 to 9999 are written as the nearest of those.
std::string formatDate(double secondsSince1970, std::string_view pattern);

}  // namespace platform
