#include "platform/runtime/log.h"

#include <cstdio>
#include <mutex>

namespace platform {

void log(std::string_view line) {
    static std::mutex mutex;  // lines from worker threads must not interleave
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "vorn: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace platform
