/*
 * Runs OpenSSL's EVP cipher in both directions through one helper, runCipher, and only the encrypt
 * flag given to EVP_CipherInit_ex tells the two apart. The key text is first cut or zero-padded to
 * 16 bytes. Any failure along the way, including an input too large, comes back as nullopt.
 */
#include "core/data_cipher.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <openssl/evp.h>

namespace core {

namespace {

constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kBlockBytes = 16;

std::optional<std::string> runCipher(std::string_view data, std::string_view keyText, bool encrypt) {
    const std::string key = aesKeyFromText(keyText);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // Guards the int conversion below, because the input plus one block must fit in an int.
    if (!ctx || data.size() > static_cast<std::size_t>(INT_MAX) - kBlockBytes) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // PKCS#7 padding is EVP's default; the output never exceeds the input plus one block.
    std::string out(data.size() + kBlockBytes, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0, finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), outBytes + written, &finalWritten) != 1)
        return std::nullopt;
    // Cuts off the spare room: 20 input bytes encipher to 32, so 36 bytes were reserved and 32 are
    // kept.
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

}  // namespace

std::string aesKeyFromText(std::string_view keyText) {
    std::string key(kKeyBytes, '\0');
    // "abc" gives the bytes a, b and c followed by 13 zero bytes, and a 20-byte text keeps only
    // its first 16.
    key.replace(0, std::min(keyText.size(), kKeyBytes), keyText.substr(0, kKeyBytes));
    return key;
}

std::optional<std::string> aes256_encrypt(std::string_view data, std::string_view keyText) {
    return runCipher(data, keyText, true);
}

std::optional<std::string> aes256_decrypt(std::string_view data, std::string_view keyText) {
    return runCipher(data, keyText, false);
}

}  // namespace core
