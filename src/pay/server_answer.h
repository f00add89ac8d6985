#pragma once
// Reading the answers of the purchase's requests to the maker's servers.
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "account/server_reply.h"
#include "platform/net/http_transport.h"

namespace pay {

// The reply when the body is a JSON object; nullopt for anything else (empty, not JSON, null, an
// array, a bare value).
std::optional<account::ServerReply> readReplyObject(std::string_view body);

// A reply's integer: a number (fractions cut toward zero, saturated), true and false as 1 and 0,
// or a text read by its leading decimal number; anything else 0.
std::int64_t replyInteger(const nlohmann::json& value);

// The code of a request that got no answer, as the platform's URL errors number them.
std::int64_t requestErrorCode(platform::HttpError error);

}  // namespace pay
