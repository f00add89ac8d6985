#pragma once
// The byte-buffer cipher: AES-128 in ECB mode with PKCS#7 padding, under a key made from a text.
// It is kept so that data enciphered by earlier clients can still be read and written the same
// way; it does not protect data (ECB shows equal blocks, a text key has little entropy, and
// nothing authenticates the result). Use it for nothing new.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The AES key of a key text: its first 16 UTF-8 bytes, padded with zero bytes when shorter.
std::string aesKeyFromText(std::string_view keyText);

// All of `data` enciphered; nullopt when the cipher fails.
std::optional<std::string> aes256_encrypt(std::string_view data, std::string_view keyText);
// All of `data` deciphered; nullopt when it is no whole number of blocks, or its padding is wrong.
std::optional<std::string> aes256_decrypt(std::string_view data, std::string_view keyText);

// The data it is given, unchanged (absent for absent).
inline const std::optional<std::string>& formatWithData(const std::optional<std::string>& data) { return data; }

}  // namespace core
