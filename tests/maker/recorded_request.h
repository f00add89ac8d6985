#pragma once
// A request as the stand-in server received it, kept for the test to inspect.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace maker {

using FieldList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string scheme;        // "http" or "https"
    std::string localAddress;  // the listener that took it: "127.0.0.1" or "::1"
    std::string method;
    std::string host;      // the Host header as sent
    std::string path;      // as sent, without the query
    std::string rawQuery;  // as sent, without the "?"
    FieldList query;       // decoded, in the order sent
    FieldList headers;     // by name; a repeated header appears once per value
    std::string body;

    // First header of that name, compared without case; nullopt when absent.
    std::optional<std::string> header(std::string_view name) const;
    // First query field of that name; nullopt when absent.
    std::optional<std::string> queryValue(std::string_view name) const;
    // The body read as an application/x-www-form-urlencoded form.
    FieldList form() const;
};

// "a=1&b=x%20y+z" as [("a","1"), ("b","x y z")]: "+" is a space, bad escapes stay as written,
// a field without "=" has an empty value, empty fields are skipped.
FieldList parseFormFields(std::string_view text);

// First field of that name; nullopt when absent.
std::optional<std::string> fieldValue(const FieldList& fields, std::string_view name);

}  // namespace maker
