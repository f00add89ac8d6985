#pragma once
// Holds the built-in RSA key pair. To be completed with the key import and the decryption; for now
// it only remembers which halves it was given.
#include <string>

class HBRSAHandler {
public:
    enum KeyType { Public = 0, Private = 1 };

    HBRSAHandler() = default;
    HBRSAHandler(const HBRSAHandler&) = delete;
    HBRSAHandler& operator=(const HBRSAHandler&) = delete;

    // Imports a key from its Base64 text; false when none is imported.
    bool importKeyWithType(KeyType type, const std::string& keyString);

private:
    bool hasPrivateKey_ = false;
    bool hasPublicKey_ = false;
};
