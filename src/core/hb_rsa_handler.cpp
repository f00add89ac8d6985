/*
 * Implements the RSA key handler on OpenSSL's EVP interface. Keys come from a PEM file or from a
 * bare Base64 text, which formatRSAKeyWithKeyString wraps into PEM. A key that is not RSA is
 * dropped, so privateKey_ and publicKey_ each hold an RSA key or nothing. Each operation first
 * checks that its key is held, logging a hint and failing otherwise, and reports any failure as
 * nullopt or false. Ciphertexts and signatures travel as Base64 and use PKCS#1 v1.5 padding, and
 * an ErrorQueueClearer in each operation empties the error queue however it returns.
 */
#include "core/hb_rsa_handler.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/base64.h"
#include "core/utf8.h"
#include "platform/runtime/log.h"

namespace {

// Body line widths that formatRSAKeyWithKeyString uses for private and for public keys.
constexpr int kPrivateLineWidth = 79;
constexpr int kPublicLineWidth = 76;
// The Base64 of an enciphered block breaks after every 64 characters.
constexpr std::size_t kCipherLineLength = 64;
// PKCS#1 v1.5 padding takes at least 11 bytes of each block, so size - 11 bytes are left for data.
constexpr int kPkcs1PaddingOverhead = 11;
constexpr const char* kNoPrivateKey = "please import private key first";
constexpr const char* kNoPublicKey = "please import public key first";

// Failed operations leave their reasons on the thread's error queue, where the next user of the
// library (the TLS of the HTTP transport) would find them: each operation clears it when it ends.
struct ErrorQueueClearer {
    ~ErrorQueueClearer() { ERR_clear_error(); }
};

struct BioFree {
    void operator()(BIO* bio) const { BIO_free_all(bio); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool isRsa(const EVP_PKEY* key) { return key && EVP_PKEY_is_a(key, "RSA"); }

// A key that is not RSA counts as no key read.
EVP_PKEY* onlyRsa(EVP_PKEY* key) {
    // The key that was read is freed here, so the caller gets either an RSA key it owns or
    // nullptr.
    if (key && !isRsa(key)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return key;
}

// The key pair check (what RSA_check_key did): 1 only for a consistent private key.
bool passesKeyCheck(EVP_PKEY* key) {
    // Freeing the context does not free the key, so the held key stays valid after the check.
    ContextPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    return context && EVP_PKEY_check(context.get()) == 1;
}

// The low byte of each UTF-16 unit of the text, one byte per unit.
std::string lowBytesOfUtf16Units(std::string_view utf8) {
    std::string bytes;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const core::Utf8Step step = core::decodeUtf8At(utf8, pos);
        pos += step.length;
        const char32_t c = step.codePoint;
        // A code point above U+FFFF becomes a surrogate pair, and each surrogate gives its low
        // byte: U+1F600 gives v = 0xF600, then 0xD83D and 0xDE00, so the bytes 0x3D and 0x00.
        if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            bytes += static_cast<char>((0xD800 + (v >> 10)) & 0xff);
            bytes += static_cast<char>((0xDC00 + (v & 0x3ff)) & 0xff);
        } else {
            // Other code points keep only their low byte, so "é" (U+00E9) gives 0xE9 and U+4E2D
            // gives 0x2D.
            bytes += static_cast<char>(c & 0xff);
        }
    }
    return bytes;
}

// A plaintext cut at its first zero byte; nullopt when what is left is not ASCII.
std::optional<std::string> asciiUpToFirstZero(const std::vector<unsigned char>& bytes, std::size_t length) {
    std::string text;
    // Stops at the first zero byte or at length, whichever comes first, so the bytes 'o', 'k', 0,
    // 'x' give "ok".
    for (std::size_t i = 0; i < length && bytes[i] != 0; ++i) {
        if (bytes[i] > 0x7f) return std::nullopt;
        text += static_cast<char>(bytes[i]);
    }
    return text;
}

}  // namespace

void HBRSAHandler::KeyFree::operator()(evp_pkey_st* key) const { EVP_PKEY_free(key); }

HBRSAHandler::HBRSAHandler() = default;
HBRSAHandler::~HBRSAHandler() = default;

bool HBRSAHandler::importKeyWithType_andPath(std::int32_t type, const std::string& path) {
    const ErrorQueueClearer clearer;
    if (type != Private && type != Public) return false;
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    if (type == Private) {
        // A failed or non-RSA read leaves no key of this type; the previous key is not kept.
        // Unlike importKeyWithType, no key-pair check runs on this path.
        privateKey_.reset();
        privateKey_.reset(onlyRsa(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr)));
        return hasPrivateKey();
    }
    publicKey_.reset();
    publicKey_.reset(onlyRsa(PEM_read_PUBKEY(file.get(), nullptr, nullptr, nullptr)));
    return hasPublicKey();
}

bool HBRSAHandler::importKeyWithType(std::int32_t type, const std::optional<std::string>& keyString) {
    const ErrorQueueClearer clearer;
    // An absent or empty text fails without touching either held key.
    if (!keyString || keyString->empty()) return false;
    // Read from memory: the private key never lands in a file where others could read it.
    const std::string pem = formatRSAKeyWithKeyString(*keyString, type);
    // The BIO reads pem in place, so pem must outlive it; it does, because bio is declared later
    // and destroyed first.
    const std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return false;
    if (type == Private) {
        // An empty passphrase is given in place of the library's passphrase callback.
        char emptyPassPhrase[] = "";
        privateKey_.reset(onlyRsa(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, emptyPassPhrase)));
        // A key that fails the check stays held, as a key that read.
        return hasPrivateKey() && passesKeyCheck(privateKey_.get());
    }
    // Every type but Private arrives here. A type that is not Public either gets a text with no
    // PEM boundaries, so the read fails and the public key is cleared.
    publicKey_.reset(onlyRsa(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)));
    return hasPublicKey();
}

bool HBRSAHandler::verifyString(const std::string& text, const std::string& signBase64) {
    return verify(text, signBase64, "SHA1");
}

bool HBRSAHandler::verifyMD5String(const std::string& text, const std::string& signBase64) {
    return verify(text, signBase64, "MD5");
}

std::optional<std::string> HBRSAHandler::signString(const std::string& text) { return sign(text, "SHA1"); }

std::optional<std::string> HBRSAHandler::signMD5String(const std::string& text) { return sign(text, "MD5"); }

std::optional<std::string> HBRSAHandler::encryptWithPublicKey(const std::string& text) {
    const ErrorQueueClearer clearer;
    if (!publicKey_) {
        platform::log(kNoPublicKey);
        return std::nullopt;
    }
    // Only the low byte of each UTF-16 unit is enciphered, and decryptWith accepts only ASCII, so
    // only an ASCII text comes back unchanged.
    const std::string plain = lowBytesOfUtf16Units(text);
    ContextPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, publicKey_.get(), nullptr));
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    // The buffer has the size of the modulus, 256 bytes for a 2048-bit key; a plaintext longer
    // than size - 11 bytes makes the encryption fail.
    std::vector<unsigned char> cipher(static_cast<std::size_t>(EVP_PKEY_get_size(publicKey_.get())));
    std::size_t length = cipher.size();
    if (EVP_PKEY_encrypt(context.get(), cipher.data(), &length, bytesOf(plain), plain.size()) != 1 || length == 0)
        return std::nullopt;
    return core::base64Encode(std::string_view(reinterpret_cast<const char*>(cipher.data()), length),
                              kCipherLineLength);
}

std::optional<std::string> HBRSAHandler::decryptWithPublicKey(const std::string& base64Block) {
    // The public key recovers what the private key signed raw, through verify-recover rather than
    // decryption.
    return decryptWith(publicKey_, false, base64Block);
}

std::optional<std::string> HBRSAHandler::decryptWithPrivatecKey(const std::string& base64Block) {
    return decryptWith(privateKey_, true, base64Block);
}

int HBRSAHandler::getBlockSizeWithRSA_PADDING_TYPE(int padding, const evp_pkey_st& key) {
    const int size = EVP_PKEY_get_size(&key);
    // A 2048-bit key has size 256, so PKCS#1 or SSLv23 padding leaves 245 data bytes, and any
    // other padding gets the full 256.
    return padding == kPkcs1Padding || padding == kSslv23Padding ? size - kPkcs1PaddingOverhead : size;
}

std::string HBRSAHandler::formatRSAKeyWithKeyString(const std::string& keyString, std::int32_t type) {
    std::string body;
    // Only CR and LF are stripped; spaces and other characters stay in the body.
    for (const char c : keyString)
        if (c != '\r' && c != '\n') body += c;
    if (type != Private && type != Public) return body;

    const char* label = type == Private ? "PRIVATE KEY" : "PUBLIC KEY";
    const std::size_t width = type == Private ? kPrivateLineWidth : kPublicLineWidth;
    std::string pem = std::string("-----BEGIN ") + label + "-----\n";
    for (std::size_t i = 0; i < body.size(); ++i) {
        pem += body[i];
        // A full last line gets its break from the end boundary below, not a second one.
        if ((i + 1) % width == 0 && i + 1 < body.size()) pem += '\n';
    }
    pem += std::string("\n-----END ") + label + "-----";
    return pem;
}

std::optional<std::string> HBRSAHandler::decryptWith(const Key& key, bool isPrivate, const std::string& base64Block) {
    const ErrorQueueClearer clearer;
    if (!key) {
        platform::log(isPrivate ? kNoPrivateKey : kNoPublicKey);
        return std::nullopt;
    }
    const std::optional<std::string> cipher = core::base64DecodeLenient(base64Block);
    // Lenient decoding accepts the 64-column, CR LF-broken output of encryptWithPublicKey as it
    // is.
    if (!cipher) return std::nullopt;

    ContextPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!context) return std::nullopt;
    // The public-key path uses verify-recover, so it reads blocks made with the private key and
    // not those from encryptWithPublicKey.
    const int ready = isPrivate ? EVP_PKEY_decrypt_init(context.get()) : EVP_PKEY_verify_recover_init(context.get());
    if (ready != 1 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) return std::nullopt;
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
    // Newer libraries answer a bad block with random bytes; the caller must learn of the failure.
    if (isPrivate) {
        unsigned int implicitRejection = 0;
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_uint(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION, &implicitRejection),
            OSSL_PARAM_construct_end()};
        EVP_PKEY_CTX_set_params(context.get(), params);
    }
#endif

    std::vector<unsigned char> plain(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())));
    std::size_t length = plain.size();
    const int done =
        isPrivate ? EVP_PKEY_decrypt(context.get(), plain.data(), &length, bytesOf(*cipher), cipher->size())
                  : EVP_PKEY_verify_recover(context.get(), plain.data(), &length, bytesOf(*cipher), cipher->size());
    if (done != 1) return std::nullopt;
    // A text that encryptWithPublicKey enciphered ends early at a character whose low byte is
    // zero; U+1F600, for example, cuts the text there.
    return asciiUpToFirstZero(plain, length);
}

std::optional<std::string> HBRSAHandler::sign(const std::string& text, const char* digest) {
    const ErrorQueueClearer clearer;
    if (!privateKey_) {
        platform::log(kNoPrivateKey);
        return std::nullopt;
    }
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyContext = nullptr;
    // keyContext belongs to context and must not be freed separately; it is set only by a
    // successful init.
    if (!context ||
        EVP_DigestSignInit_ex(context.get(), &keyContext, digest, nullptr, nullptr, privateKey_.get(), nullptr) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    std::vector<unsigned char> signature(static_cast<std::size_t>(EVP_PKEY_get_size(privateKey_.get())));
    std::size_t length = signature.size();
    // length goes in as the buffer size and comes back as the signature's size.
    if (EVP_DigestSign(context.get(), signature.data(), &length, bytesOf(text), text.size()) != 1) return std::nullopt;
    // Unlike encryptWithPublicKey, the signature's Base64 has no line breaks.
    return core::base64Encode(std::string_view(reinterpret_cast<const char*>(signature.data()), length));
}

bool HBRSAHandler::verify(const std::string& text, const std::string& signBase64, const char* digest) {
    const ErrorQueueClearer clearer;
    if (!publicKey_) {
        platform::log(kNoPublicKey);
        return false;
    }
    // Strict decoding makes a signature that contains line breaks or spaces fail here, unlike the
    // ciphertexts that decryptWith accepts.
    const std::optional<std::string> signature = core::base64DecodeStrict(signBase64);
    if (!signature) return false;
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyContext = nullptr;
    if (!context ||
        EVP_DigestVerifyInit_ex(context.get(), &keyContext, digest, nullptr, nullptr, publicKey_.get(), nullptr) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        return false;
    // Any result other than 1, a malformed signature included, answers false.
    return EVP_DigestVerify(context.get(), bytesOf(*signature), signature->size(), bytesOf(text), text.size()) == 1;
}
