#include "core/hb_rsa_handler.h"

// To be completed with the OpenSSL import: for now any non-empty text counts as the key.
bool HBRSAHandler::importKeyWithType(KeyType type, const std::string& keyString) {
    if (keyString.empty()) return false;
    (type == Private ? hasPrivateKey_ : hasPublicKey_) = true;
    return true;
}
