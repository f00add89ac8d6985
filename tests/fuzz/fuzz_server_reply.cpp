// A reply body of the maker's servers is outside input: reading it must never crash, and what it
// yields must keep the reader's promises.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "api/server_reply.h"
#include "core/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const api::ServerReply reply = api::readServerReply(body);
    // A message that reaches an alert is valid UTF-8, and only an object can carry one.
    if (reply.info && !core::isValidUtf8(*reply.info)) __builtin_trap();
    if ((reply.info || reply.status != 0 || !reply.data.is_null()) && body.find('{') == std::string_view::npos)
        __builtin_trap();
    // The purchase's reading differs only in giving no reply for a body that is no object.
    const std::optional<api::ServerReply> object = api::readReplyObject(body);
    if (!object && (reply.info || reply.status != 0 || !reply.data.is_null())) __builtin_trap();
    if (object && (object->status != reply.status || object->info != reply.info)) __builtin_trap();
    (void)api::replyStatus(reply.data);
    (void)api::replyInteger(reply.data);
    return 0;
}
