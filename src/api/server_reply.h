#pragma once
// The JSON object the maker's servers answer: "status" (1 is success), "info" (the message shown
// on failure) and "data" (the payload). Read from untrusted bytes; never throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace api {

struct ServerReply {
    // A number (fractions cut toward zero, saturated to 32 bits; true and false as 1 and 0) or a text
    // read by its leading decimal number. Missing, null or any other type: 0.
    std::int32_t status = 0;
    // Only a text; nullopt when missing, null or of another type.
    std::optional<std::string> info;
    // As sent; null when missing.
    nlohmann::json data;

    bool succeeded() const { return status == 1; }
};

// A body that is not a JSON object (empty, not JSON, invalid UTF-8, a bare value, an array) reads
// as a reply without status and info.
ServerReply readServerReply(std::string_view body);

// The "status" rule on its own, for a value taken from a reply.
std::int32_t replyStatus(const nlohmann::json& value);

}  // namespace api
