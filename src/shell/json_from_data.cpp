// JSON from bytes that may carry line breaks and tabs inside its texts. Nothing calls it.
#include <optional>
#include <string>
#include <string_view>

#include "core/utf8.h"
#include "core/utils.h"
#include "shell/tarnu_vc.h"

namespace {

void removeAll(std::string& text, std::string_view what) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        kept.append(text, from, at - from);
        from = at + what.size();
    }
    kept.append(text, from, std::string::npos);
    text.swap(kept);
}

}  // namespace

std::optional<nlohmann::json> tarnuVc::tojsonObjectWithdata(const std::string& data) {
    if (!core::isValidUtf8(data)) return std::nullopt;
    std::string text = data;
    removeAll(text, "\r\n");
    removeAll(text, "\n");
    removeAll(text, "\t");
    return Utils::toArrayOrNSDictionary(text);
}
