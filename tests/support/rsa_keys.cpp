/*
 * Makes fresh RSA key pairs with OpenSSL, damages one, and runs the raw operations that tests
 * check results against. Each generated or rebuilt key passes through describe(), which wraps it
 * in a shared owner and derives its Base64 DER and PEM texts. makeKeyPairFillingLines retries
 * makeKeyPair until a text length fits, and withBrokenCrtExponent reads a pair's components back
 * to rebuild a changed key. encipher and privateEncipher share runCipher, which differs only in
 * using the public or the private half.
 */
#include "support/rsa_keys.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <stdexcept>
#include <vector>

#include "core/base64.h"

namespace rsatest {

namespace {

// Every failed OpenSSL step throws std::runtime_error, e.g. "rsa fixture: PEM", instead of
// returning a partial pair.
void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("rsa fixture: ") + what);
}

// The data pointer points into the BIO's own buffer, so the text is copied out before the caller
// frees the BIO.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// The shared owner takes `raw` first, so a later require() that throws still frees the key.
KeyPair describe(EVP_PKEY* raw) {
    KeyPair pair;
    pair.key.reset(raw, EVP_PKEY_free);

    std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(EVP_PKEY2PKCS8(raw),
                                                                                   PKCS8_PRIV_KEY_INFO_free);
    require(info != nullptr, "PKCS#8");
    unsigned char* der = nullptr;
    int length = i2d_PKCS8_PRIV_KEY_INFO(info.get(), &der);
    require(length > 0, "PKCS#8 DER");
    pair.privateBase64 =
        core::base64Encode(std::string(reinterpret_cast<char*>(der), static_cast<std::size_t>(length)));
    OPENSSL_free(der);

    // The pointer is reset so that i2d_PUBKEY allocates a new buffer instead of writing into the
    // one just freed.
    der = nullptr;
    length = i2d_PUBKEY(raw, &der);
    require(length > 0, "public DER");
    pair.publicBase64 = core::base64Encode(std::string(reinterpret_cast<char*>(der), static_cast<std::size_t>(length)));
    OPENSSL_free(der);

    // Memory BIOs collect the unencrypted PEM texts: no cipher and no passphrase are given to the
    // writer.
    std::unique_ptr<BIO, decltype(&BIO_free)> privateBio(BIO_new(BIO_s_mem()), BIO_free);
    require(PEM_write_bio_PrivateKey(privateBio.get(), raw, nullptr, nullptr, 0, nullptr, nullptr) == 1, "PEM");
    pair.privatePem = bioText(privateBio.get());
    std::unique_ptr<BIO, decltype(&BIO_free)> publicBio(BIO_new(BIO_s_mem()), BIO_free);
    require(PEM_write_bio_PUBKEY(publicBio.get(), raw) == 1, "PEM");
    pair.publicPem = bioText(publicBio.get());
    return pair;
}

// Gives Base64 of a block as long as the modulus, e.g. 128 bytes for 1024 bits; `length` is cut to
// what the operation wrote.
std::string runCipher(const KeyPair& pair, const std::string& plain, bool withPublic) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_pkey(nullptr, pair.key.get(), nullptr), EVP_PKEY_CTX_free);
    require(context && (withPublic ? EVP_PKEY_encrypt_init(context.get()) : EVP_PKEY_sign_init(context.get())) == 1,
            "cipher init");
    // PKCS#1 v1.5 padding on both paths; the sign path sets no digest, so `plain` is padded
    // exactly as given.
    require(EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1, "padding");
    std::vector<unsigned char> out(static_cast<std::size_t>(EVP_PKEY_get_size(pair.key.get())));
    std::size_t length = out.size();
    const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
    const int done = withPublic ? EVP_PKEY_encrypt(context.get(), out.data(), &length, in, plain.size())
                                : EVP_PKEY_sign(context.get(), out.data(), &length, in, plain.size());
    require(done == 1, "cipher");
    return core::base64Encode(std::string(reinterpret_cast<char*>(out.data()), length));
}

}  // namespace

KeyPair makeKeyPair(int bits) {
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(bits));
    require(key != nullptr, "key generation");
    return describe(key);
}

// Sizes step by 8 bits from 1024 up to 1256 and then start over, for at most 400 fresh keys; a
// lineWidth of 64 accepts a 64-, 128- or 192-character text.
KeyPair makeKeyPairFillingLines(int type, std::size_t lineWidth) {
    // Lengths of the Base64 text move in steps of four with the modulus and the components' leading
    // bytes; try sizes near 1024 bits until one fills its last line.
    for (int attempt = 0; attempt < 400; ++attempt) {
        KeyPair pair = makeKeyPair(1024 + 8 * (attempt % 30));
        const std::string& text = type == 1 ? pair.privateBase64 : pair.publicBase64;
        if (text.size() % lineWidth == 0) return pair;
    }
    throw std::runtime_error("rsa fixture: no key fills its lines");
}

// Rebuilds the key from all eight of its components, changing only the first CRT exponent.
KeyPair withBrokenCrtExponent(const KeyPair& pair) {
    const char* names[] = {OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,
                           OSSL_PKEY_PARAM_RSA_D,         OSSL_PKEY_PARAM_RSA_FACTOR1,
                           OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1,
                           OSSL_PKEY_PARAM_RSA_EXPONENT2, OSSL_PKEY_PARAM_RSA_COEFFICIENT1};
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> build(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    // The BIGNUMs are owned here and must stay alive until OSSL_PARAM_BLD_to_param has copied them
    // into `params`.
    std::vector<std::unique_ptr<BIGNUM, decltype(&BN_free)>> numbers;
    for (const char* name : names) {
        BIGNUM* value = nullptr;
        require(EVP_PKEY_get_bn_param(pair.key.get(), name, &value) == 1, "component");
        numbers.emplace_back(value, BN_free);
        // One more than the stored value, e.g. 7 becomes 8; every other component is pushed
        // unchanged.
        if (std::string(name) == OSSL_PKEY_PARAM_RSA_EXPONENT1) BN_add_word(value, 1);
        require(OSSL_PARAM_BLD_push_BN(build.get(), name, value) == 1, "param");
    }
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(build.get()),
                                                                   OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* broken = nullptr;
    // EVP_PKEY_KEYPAIR imports the private components along with the public ones, so the changed
    // exponent is part of the result.
    require(context && EVP_PKEY_fromdata_init(context.get()) == 1 &&
                EVP_PKEY_fromdata(context.get(), &broken, EVP_PKEY_KEYPAIR, params.get()) == 1,
            "key from components");
    return describe(broken);
}

std::string encipher(const KeyPair& pair, const std::string& plain) { return runCipher(pair, plain, true); }

std::string privateEncipher(const KeyPair& pair, const std::string& plain) { return runCipher(pair, plain, false); }

}  // namespace rsatest
