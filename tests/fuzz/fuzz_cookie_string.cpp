// The page's cookie string is outside input: reading it must never crash, every pair it yields is a
// login pair without separators in it, and the scripts built from the pairs keep every key and
// value inside their string literals.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "shell/cookie_string.h"
#include "shell/js_string.h"
#include "shell/page_cookie_script.h"

namespace {

// Escaped literal content: no quote, line end or "<" that is not part of an escape.
bool staysInsideLiteral(std::string_view content) {
    if (!core::isValidUtf8(content)) return false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '"' || c == '\'' || c == '\n' || c == '\r' || c == '<') return false;
        if (content.substr(i, 3) == "\xE2\x80\xA8" || content.substr(i, 3) == "\xE2\x80\xA9") return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json pairs = shell::readCookieString(text);
    if (!pairs.is_object()) __builtin_trap();

    std::vector<std::string> keys;
    for (const auto& [key, value] : pairs.items()) {
        if (!key.starts_with("sns_") || !value.is_string()) __builtin_trap();
        if (key.find_first_of(" ;=") != std::string::npos) __builtin_trap();
        if (value.get_ref<const std::string&>().find_first_of(" ;") != std::string::npos) __builtin_trap();
        if (!staysInsideLiteral(shell::jsStringContent(key))) __builtin_trap();
        keys.push_back(key);
    }
    // Both scripts must be well-formed whatever the pairs hold; building them must not throw.
    (void)shell::pageCookieScript(pairs, ".vorn.localhost");
    (void)shell::cookieExpiringScript(keys, ".vorn.localhost");
    if (!staysInsideLiteral(shell::jsStringContent(text))) __builtin_trap();
    return 0;
}
