#pragma once
// What a stand-in endpoint answers.
#include <string>

#include <nlohmann/json.hpp>

#include "maker/recorded_request.h"

namespace maker {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    FieldList headers;  // sent in this order; Set-Cookie may repeat

    static Reply text(std::string body, int status = 200);
    static Reply html(std::string body, int status = 200);
    static Reply json(const nlohmann::json& value, int status = 200);
    static Reply notFound();

    Reply& header(std::string name, std::string value);
    Reply& setCookie(std::string value) { return header("Set-Cookie", std::move(value)); }
};

}  // namespace maker
