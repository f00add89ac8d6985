// JSON writing and reading of the order data and other small values.
#include <string_view>

#include "core/utils.h"

namespace {

// Deeper input is refused: copying or writing a value recurses once per level, and a hostile text of
// nested brackets must not run the stack out.
constexpr int kMaxJsonDepth = 512;

bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::string Utils::toJSONData(const nlohmann::json& object) {
    if (object.is_null() || object.is_discarded()) return {};
    try {
        return object.dump(2, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        // A text that is not valid UTF-8: the writer yields nothing rather than altered data.
        return {};
    }
}

std::optional<nlohmann::json> Utils::toArrayOrNSDictionary(const std::optional<std::string>& text) {
    if (!text || nestsTooDeep(*text)) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

nlohmann::json Utils::convertNullValue(const nlohmann::json& dictionary) {
    nlohmann::json cleaned = nlohmann::json::object();
    if (!dictionary.is_object()) return cleaned;
    for (const auto& [key, value] : dictionary.items()) {
        cleaned[key] = value.is_null() ? nlohmann::json("") : value;
    }
    return cleaned;
}
