#pragma once
// Holds one RSA public key and one RSA private key and runs the RSA operations on texts: key
// import, PKCS#1 v1.5 encryption and decryption, and signatures over SHA-1 or MD5. The root
// controller imports the built-in pair at construction; the guest login decrypts the password the
// account server sends enciphered with the public half. Main thread only.
//
//     HBRSAHandler handler;
//     handler.importKeyWithType(HBRSAHandler::Private, settings.RsaPrivateKey);
//     std::optional<std::string> password = handler.decryptWithPrivatecKey(block);
//
// Keys are read from memory; no key ever passes through a file of ours.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct evp_pkey_st;

class HBRSAHandler {
public:
    // Key type: 1 the private key, 0 the public key.
    enum KeyType : std::int32_t { Public = 0, Private = 1 };
    // Padding modes of getBlockSizeWithRSA_PADDING_TYPE, as the crypto library numbers them.
    static constexpr int kPkcs1Padding = 1;
    static constexpr int kSslv23Padding = 2;

    HBRSAHandler();
    ~HBRSAHandler();
    HBRSAHandler(const HBRSAHandler&) = delete;
    HBRSAHandler& operator=(const HBRSAHandler&) = delete;

    // Reads a PEM key file. Type 1 replaces the private key and type 0 the public key with what was
    // read (nothing when the read fails); any other type, or a file that cannot be opened, changes
    // nothing. True when a key was read. No key check on this path.
    bool importKeyWithType_andPath(std::int32_t type, const std::string& path);

    // Imports the Base64 text of a DER key (PKCS#8 for type 1, X.509 SubjectPublicKeyInfo for every
    // other type; CR and LF ignored). No or empty text changes nothing and answers false. Otherwise
    // the key of that kind becomes what was read, or none. A private key answers true only when it
    // passes the key check; one that reads but fails the check is kept all the same.
    bool importKeyWithType(std::int32_t type, const std::optional<std::string>& keyString);

    // PKCS#1 v1.5 signature checks with the public key over the text's UTF-8 bytes; the signature is
    // strict Base64. False without a public key.
    bool verifyString(const std::string& text, const std::string& signBase64);
    bool verifyMD5String(const std::string& text, const std::string& signBase64);

    // PKCS#1 v1.5 signatures with the private key, as Base64 without line breaks; nullopt without a
    // private key or when signing fails.
    std::optional<std::string> signString(const std::string& text);
    std::optional<std::string> signMD5String(const std::string& text);

    // Enciphers the low byte of each UTF-16 unit of the text with the public key (PKCS#1 v1.5):
    // Base64 with CR LF after every 64 characters. nullopt without a public key, or for a text longer
    // than the key takes (modulus size less 11 units).
    std::optional<std::string> encryptWithPublicKey(const std::string& text);

    // Deciphers one PKCS#1 v1.5 block given as Base64 (characters outside the alphabet skipped):
    // the plaintext up to its first zero byte. nullopt is a failure (no key, a block that does not
    // decipher, a plaintext that is not ASCII) and never the same as an empty plaintext, which
    // answers "".
    std::optional<std::string> decryptWithPublicKey(const std::string& base64Block);
    std::optional<std::string> decryptWithPrivatecKey(const std::string& base64Block);

    // The modulus size in bytes, less 11 for padding modes 1 and 2.
    static int getBlockSizeWithRSA_PADDING_TYPE(int padding, const evp_pkey_st& key);

    // The PEM text of a key text: for type 1 the PRIVATE KEY boundaries around lines of 79
    // characters, for type 0 the PUBLIC KEY boundaries around lines of 76; for any other type the
    // characters alone. CR and LF of the key text are dropped; no empty line before the end boundary.
    static std::string formatRSAKeyWithKeyString(const std::string& keyString, std::int32_t type);

    bool hasPrivateKey() const { return privateKey_ != nullptr; }
    bool hasPublicKey() const { return publicKey_ != nullptr; }

private:
    struct KeyFree {
        void operator()(evp_pkey_st* key) const;
    };
    using Key = std::unique_ptr<evp_pkey_st, KeyFree>;

    std::optional<std::string> decryptWith(const Key& key, bool isPrivate, const std::string& base64Block);
    std::optional<std::string> sign(const std::string& text, const char* digest);
    bool verify(const std::string& text, const std::string& signBase64, const char* digest);

    Key publicKey_;   // _rsa_pub
    Key privateKey_;  // _rsa_pri
};
