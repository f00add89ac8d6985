#pragma once
// The two values every request to the maker's API carries: the request time and the signature over
// the raw field values.
#include <optional>
#include <string>
#include <vector>

namespace api {

// Milliseconds since 1970 as whole-number text ("%.0f" of seconds times 1000), locale-free.
std::string RequestTime();
std::string RequestTime(double secondsSince1970);

// The signed values as they go into the request before percent-encoding, joined without separator,
// an absent value as "(null)", then the signing key when `appendKey`. Holds the key: never log it.
std::string RequestSignSource(const std::vector<std::optional<std::string>>& values, bool appendKey);
// The lowercase hexadecimal MD5 of the source.
std::string RequestSign(const std::vector<std::optional<std::string>>& values, bool appendKey = true);

}  // namespace api
