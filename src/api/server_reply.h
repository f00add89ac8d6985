#pragma once
// The JSON object the maker's servers answer: "status" (1 is success), "info" (the message shown
// on failure) and "data" (the payload). Read from untrusted bytes; never throws.
//
// A body that is not a JSON object (empty, not JSON, invalid UTF-8, a bare value, an array) is read
// one of two ways, as each caller has always taken it:
//   readServerReply  a reply without status, info and data (the account requests show its info);
//   readReplyObject  no reply at all (the purchase's requests tell it apart from a failed status).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace api {

struct ServerReply {
    // Read by replyStatus; 0 when missing.
    std::int32_t status = 0;
    // Only a text; nullopt when missing, null or of another type.
    std::optional<std::string> info;
    // As sent; null when missing.
    nlohmann::json data;

    bool succeeded() const { return status == 1; }
};

// nullopt when the body is not a JSON object.
std::optional<ServerReply> readReplyObject(std::string_view body);
// A body that is not a JSON object reads as a reply without status, info and data.
ServerReply readServerReply(std::string_view body);

// A reply's number, read as core::jsonInt32 / core::jsonInt64 read a JSON value: a number (fractions
// cut toward zero, saturated to the result's range), true and false as 1 and 0, or a text read by its
// leading decimal number (saturated). Missing, null or any other type: 0.
std::int32_t replyStatus(const nlohmann::json& value);   // "status": 32 bits, as the platform's intValue
std::int64_t replyInteger(const nlohmann::json& value);  // the purchase's "data": 64 bits

}  // namespace api
