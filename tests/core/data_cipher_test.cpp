// The byte-buffer cipher: AES-128-ECB with PKCS#7 padding under a zero-padded 16-byte text key.
#include <string>

#include <gtest/gtest.h>

#include "core/data_cipher.h"
#include "platform/base/ascii_text.h"

namespace {

std::string unhex(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

TEST(DataCipher, MatchesOpenSslEncAes128Ecb) {
    // Expected bytes from `openssl enc -aes-128-ecb -K <key text as hex, zero-padded to 16 bytes>`.
    struct Case {
        std::string plain, key, cipherHex;
    } cases[] = {
        {"Hello, Vorn Tarnu!", "vorn-key", "006ef9bfc5e5d7150330a8f7968931b1b056d5b32d2fc9fe1d12c910a58cbf55"},
        {"", "vorn-key", "f3f73301e48dabc9430f77dddd6ca0b0"},
        {"0123456789abcdef", "0123456789abcdef", "72727e881edcfd0100a718687909b565377222e061a924c591cd9c27ea163ed4"},
    };
    for (const Case& c : cases) {
        const auto enciphered = core::aes256_encrypt(c.plain, c.key);
        ASSERT_TRUE(enciphered) << c.plain;
        EXPECT_EQ(platform::hexLower(*enciphered), c.cipherHex) << c.plain;
        EXPECT_EQ(core::aes256_decrypt(unhex(c.cipherHex), c.key), c.plain);
    }
}

TEST(DataCipher, RoundTripsEveryLengthAndByte) {
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
        std::string data(length, '\0');
        for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<char>(i * 37);
        const auto enciphered = core::aes256_encrypt(data, "k");
        ASSERT_TRUE(enciphered);
        EXPECT_EQ(enciphered->size(), (length / 16 + 1) * 16) << "one block of padding at most, always some";
        EXPECT_EQ(core::aes256_decrypt(*enciphered, "k"), data) << length;
    }
}

TEST(DataCipher, EqualBlocksEncipherAlike) {
    const auto enciphered = core::aes256_encrypt(std::string(32, 'A'), "vorn-key");
    ASSERT_TRUE(enciphered);
    ASSERT_EQ(enciphered->size(), 48u);
    EXPECT_EQ(enciphered->substr(0, 16), enciphered->substr(16, 16));
}

TEST(DataCipher, OnlyTheFirstSixteenKeyBytesCountAndShortKeysAreZeroPadded) {
    const std::string data = "same data, same key?";
    const auto cipherWith = [&](const std::string& key) { return core::aes256_encrypt(data, key).value(); };
    const std::string sixteen = "0123456789abcdef";
    // 16, 17, 32 and 40 bytes (the last too long for the old 33-byte key buffer) agree in the first 16.
    for (const std::string& longer : {sixteen + "X", sixteen + sixteen, sixteen + sixteen + "01234567"})
        EXPECT_EQ(cipherWith(longer), cipherWith(sixteen)) << longer.size() << " bytes";
    EXPECT_NE(cipherWith("0123456789abcdeX"), cipherWith(sixteen)) << "the 16th byte counts";

    EXPECT_EQ(cipherWith("abc"), cipherWith(std::string("abc") + std::string(13, '\0')));
    EXPECT_EQ(cipherWith(""), cipherWith(std::string(16, '\0')));
    // UTF-8 bytes, cut after the 16th even inside a character.
    const std::string chinese = "密钥密钥密钥";  // 18 bytes
    EXPECT_EQ(core::aesKeyFromText(chinese), chinese.substr(0, 16));
    EXPECT_EQ(cipherWith(chinese), cipherWith(chinese.substr(0, 16) + "zz"));
}

TEST(DataCipher, UndecipherableDataGivesNone) {
    const std::string good = core::aes256_encrypt("sixteen bytes!!!", "vorn-key").value();
    std::string badPadding = good;
    badPadding.back() ^= 0x5A;
    const struct {
        const char* what;
        std::string data, key;
    } cases[] = {
        {"empty", "", "vorn-key"},
        {"one byte", "x", "vorn-key"},
        {"15 bytes", good.substr(0, 15), "vorn-key"},
        {"17 bytes", good.substr(0, 17), "vorn-key"},
        {"the last block garbled (bad padding)", badPadding, "vorn-key"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::aes256_decrypt(c.data, c.key), std::nullopt) << c.what;
}

}  // namespace
