// Bridge bodies come from the page: the checks that run before any action must never crash, must
// let through only the kind each action reads, and a "vnLogin" text that passes must be readable.
// The first byte picks the message name, the rest is the JSON the page posted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utf8.h"
#include "shell/bridge_body.h"
#include "shell/bridge_messages.h"
#include "shell/cookie_string.h"
#include "shell/get_auth_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::string, 9> kNames = {"vnLogin", "wxLogin",  "qqLogin",       "wbLogin", "iosShare",
                                                      "iosPay",  "vnLogout", "ios_getCookie", "other"};
    if (size == 0) return 0;
    const std::string& name = kNames[data[0] % kNames.size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);

    // A name outside the table has no handler: nothing reads its body.
    const shell::BridgeMessage* message = shell::findBridgeMessage(name);
    const bool fits = !message || shell::bridgeBodyFits(message->body, body);
    if (name == "vnLogin") {
        if (fits != (body.is_string() && core::isValidUtf8(body.get_ref<const std::string&>()))) __builtin_trap();
        if (fits) (void)shell::readCookieString(body.get<std::string>());
    } else if (name == "iosShare" || name == "iosPay") {
        if (fits != body.is_object()) __builtin_trap();
    } else if (!fits) {
        __builtin_trap();
    }
    if (body.is_string()) {
        const std::string script = shell::getAuthScript(body.get<std::string>(), body.get<std::string>());
        if (!core::isValidUtf8(script)) __builtin_trap();
    }
    return 0;
}
