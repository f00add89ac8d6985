/*
 * Fills the buffer from OpenSSL's RAND_bytes and throws instead of returning when RAND_bytes
 * reports a failure.
 */
#include "platform/base/random_bytes.h"

#include <stdexcept>

#include <openssl/rand.h>

namespace platform {

void fillRandomBytes(void* out, std::size_t size) {
    if (RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(size)) != 1)
        throw std::runtime_error("the random generator is not seeded");
}

}  // namespace platform
