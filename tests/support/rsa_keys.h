#pragma once
// RSA key pairs made fresh for a test, in the forms the client's settings hold them (Base64 of the
// PKCS#8 and SubjectPublicKeyInfo DER on one line, and PEM), and the other side's raw operations
// that the handler's results are checked against.
#include <memory>
#include <string>

#include <openssl/evp.h>

namespace rsatest {

struct KeyPair {
    std::shared_ptr<EVP_PKEY> key;
    std::string privateBase64;  // PKCS#8 DER
    std::string publicBase64;   // SubjectPublicKeyInfo DER
    std::string privatePem;
    std::string publicPem;
};

// A new pair with a modulus of `bits`.
KeyPair makeKeyPair(int bits = 1024);
// A new pair whose key text, for `type` (1 private, 0 public), is a whole number of PEM lines of
// `lineWidth` characters.
KeyPair makeKeyPairFillingLines(int type, std::size_t lineWidth);
// The pair with one private component (d mod p-1) off by one: it reads and still deciphers (the
// library checks each result and falls back), but fails the key check.
KeyPair withBrokenCrtExponent(const KeyPair& pair);

// PKCS#1 v1.5 block of the bytes under the public key, as Base64 on one line.
std::string encipher(const KeyPair& pair, const std::string& plain);
// The bytes padded as a PKCS#1 v1.5 signature block (no digest) under the private key.
std::string privateEncipher(const KeyPair& pair, const std::string& plain);

}  // namespace rsatest
