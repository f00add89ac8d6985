#pragma once
// Cryptographically strong random bytes, for values that must not repeat across installations.
#include <cstddef>

namespace platform {

// Fills `size` bytes at `out`; throws std::runtime_error when the generator cannot deliver.
void fillRandomBytes(void* out, std::size_t size);

}  // namespace platform
