/*
 * Turns a server's answer body into a ServerReply. The body is rejected when it holds a zero byte
 * or does not parse to a JSON object; otherwise status, a text info and the raw data are copied
 * out field by field. readServerReply turns a rejection into a default reply whose status 0 makes
 * succeeded() false.
 */
#include "api/server_reply.h"

#include "core/json_number.h"
#include "core/utils.h"

namespace api {

std::int32_t replyStatus(const nlohmann::json& value) { return core::jsonInt32(value); }

std::int64_t replyInteger(const nlohmann::json& value) { return core::jsonInt64(value); }

std::optional<ServerReply> readReplyObject(std::string_view body) {
    // No JSON text holds a zero byte; the parser would take it for the end and read a prefix.
    if (body.find('\0') != std::string_view::npos) return std::nullopt;
    const std::optional<nlohmann::json> parsed = Utils::toArrayOrNSDictionary(std::string(body));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    ServerReply reply;
    // A status of any type goes through replyStatus, so the text "1" also counts as success.
    if (const auto status = parsed->find("status"); status != parsed->end()) reply.status = replyStatus(*status);
    if (const auto info = parsed->find("info"); info != parsed->end() && info->is_string())
        reply.info = info->get<std::string>();
    if (const auto data = parsed->find("data"); data != parsed->end()) reply.data = *data;
    return reply;
}

ServerReply readServerReply(std::string_view body) { return readReplyObject(body).value_or(ServerReply{}); }

}  // namespace api
