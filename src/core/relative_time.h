#pragma once
// The relative-time text of a moment ("5分钟前", "2小时前", "3天前", or the date), as seen at a given
// now; Utils::intervalSinceNow asks it with the wall clock.
#include <optional>
#include <string>

namespace core {

// `time`: a text of seconds since 1970, or of milliseconds when longer than 10 characters.
// `nowSeconds`: seconds since 1970. "" for an absent or empty time.
std::string relativeTimeText(const std::optional<std::string>& time, double nowSeconds);

}  // namespace core
