#include "core/numeric_compare.h"

#include <cstddef>

#include "platform/base/ascii_text.h"

namespace core {

namespace {

// The run of digits at `i`, without its leading zeros; `i` moves past the run.
std::string_view digitRun(std::string_view text, std::size_t& i) {
    std::size_t start = i;
    while (i < text.size() && platform::isAsciiDigit(text[i])) ++i;
    std::string_view run = text.substr(start, i - start);
    while (run.size() > 1 && run.front() == '0') run.remove_prefix(1);
    return run;
}

}  // namespace

int compareNumerically(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (platform::isAsciiDigit(a[i]) && platform::isAsciiDigit(b[j])) {
            // Values of any length: the longer run (without leading zeros) is larger, else digit order.
            std::string_view x = digitRun(a, i), y = digitRun(b, j);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace core
