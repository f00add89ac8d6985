#pragma once
// A JSON value read as a whole number, the way the platform reads a stored or received value with its
// integer getters. Never throws.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace core {

// A number (fractions cut toward zero, saturated to the result's range; not-a-number is 0), true and
// false as 1 and 0, or a text read by its leading decimal number (saturated). Null or any other type:
// 0. The two differ only in their range.
std::int32_t jsonInt32(const nlohmann::json& value);
std::int64_t jsonInt64(const nlohmann::json& value);

}  // namespace core
