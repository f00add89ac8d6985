#include "maker/reply.h"

namespace maker {

Reply Reply::text(std::string body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::html(std::string body, int status) {
    Reply reply = text(std::move(body), status);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

Reply Reply::json(const nlohmann::json& value, int status) {
    // Compact output. With the replace error handler, strings holding invalid UTF-8 are written
    // with replacement characters instead of making dump throw.
    Reply reply = text(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), status);
    reply.contentType = "application/json";
    return reply;
}

Reply Reply::notFound() { return text("not found", 404); }

Reply& Reply::header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

}  // namespace maker
