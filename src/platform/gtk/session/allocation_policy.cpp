#include "platform/gtk/session/allocation_policy.h"

#include <malloc.h>

namespace platform::gtk {

namespace {

// glibc's own starting threshold; setting it also stops the threshold from moving.
constexpr int kLargeBlockBytes = 128 * 1024;

}  // namespace

void keepLargeBlocksMapped() { mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes); }

}  // namespace platform::gtk
