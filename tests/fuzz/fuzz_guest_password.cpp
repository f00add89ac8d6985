// The guest reply's password block comes from the account server, enciphered with the built-in
// public key. Deciphering whatever arrives must never crash, and what it gives must be text the
// guest login can hash and show: no zero byte, ASCII only. The first byte picks the form: even, the
// rest is the Base64 block as the server sends it; odd, the rest is a password that is enciphered
// first, as the server does, and must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/hb_rsa_handler.h"

namespace {

HBRSAHandler& builtInPair() {
    static HBRSAHandler* handler = [] {
        auto* made = new HBRSAHandler;
        made->importKeyWithType(HBRSAHandler::Private, AppSettings::Get().RsaPrivateKey);
        made->importKeyWithType(HBRSAHandler::Public, AppSettings::Get().RsaPublicKey);
        if (!made->hasPrivateKey() || !made->hasPublicKey()) __builtin_trap();
        return made;
    }();
    return *handler;
}

bool isPlainAscii(const std::string& text) {
    for (const char c : text)
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    HBRSAHandler& handler = builtInPair();
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

    if (data[0] % 2 == 0) {
        const std::optional<std::string> password = handler.decryptWithPrivatecKey(rest);
        if (password && !isPlainAscii(*password)) __builtin_trap();
        if (Config::md5(password.value_or("")).size() != 32) __builtin_trap();
        return 0;
    }
    if (!isPlainAscii(rest)) return 0;
    const std::optional<std::string> block = handler.encryptWithPublicKey(rest);
    if (!block) return 0;  // longer than one block takes
    if (handler.decryptWithPrivatecKey(*block) != rest) __builtin_trap();
    return 0;
}
