/*
 * Turns raw request text into ordered name-value lists. Form bodies and query strings are split on
 * "&" and then on the first "=", each side is percent-decoded with "+" as a space, and lookups
 * return the first matching entry.
 */
#include "maker/recorded_request.h"

#include "platform/base/ascii_text.h"

namespace maker {

namespace {

// As a form body writes it: "+" for a space, and a stray "%" taken as it stands.
std::string decodeFormText(std::string_view text) {
    return *platform::percentDecode(text, {.keepStrayPercent = true, .plusIsSpace = true});
}

}  // namespace

FieldList parseFormFields(std::string_view text) {
    FieldList fields;
    while (!text.empty()) {
        const std::size_t end = text.find('&');
        const std::string_view field = text.substr(0, end);
        // After the last "&" the rest becomes empty, so the loop ends. "a=1&&b" gives ("a","1")
        // and ("b","") with the empty middle field skipped, and "a=b=c" gives ("a","b=c").
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (field.empty()) continue;
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) fields.emplace_back(decodeFormText(field), "");
        else fields.emplace_back(decodeFormText(field.substr(0, equals)), decodeFormText(field.substr(equals + 1)));
    }
    return fields;
}

std::optional<std::string> fieldValue(const FieldList& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (platform::equalsIgnoringAsciiCase(key, name)) return value;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::queryValue(std::string_view name) const { return fieldValue(query, name); }

FieldList RecordedRequest::form() const { return parseFormFields(body); }

}  // namespace maker
