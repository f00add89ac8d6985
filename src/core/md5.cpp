#include "core/md5.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "platform/base/ascii_text.h"

namespace core {

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest fetches the implementation on each call; only an allocation failure or a provider
    // without MD5 (a FIPS-only configuration) can make it fail, and then no signature can be made.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw std::runtime_error("MD5 is not available from the crypto library");
    return platform::hexLower(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace core
