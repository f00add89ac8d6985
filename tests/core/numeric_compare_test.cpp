// Texts in the platform's numeric order: runs of digits by value, so that version "10.0" follows "7.0".
#include <gtest/gtest.h>

#include "core/numeric_compare.h"

namespace {

// Digit runs compare by value, so "07.0" equals "7.0", and a 21-digit run still ranks above "7"
// even though it is beyond 64-bit range. Empty text sorts first, and a letter sorts after a digit.
TEST(NumericCompare, ComparesNumbersByValue) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"10.0", "7.0", 1},  {"6.1", "7.0", -1},
        {"7.0", "7.0", 0},   {"7", "7.0", -1},
        {"7.0.1", "7.0", 1}, {"07.0", "7.0", 0},
        {"9.3", "10", -1},   {"", "7.0", -1},
        {"beta", "7.0", 1},  {"123456789012345678901", "7", 1},
    };
    // Only the sign of the result is checked, and each pair is run both ways, so the order must
    // also be antisymmetric.
    for (const Case& c : cases) {
        const int order = core::compareNumerically(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
        const int reverse = core::compareNumerically(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order) << c.b << " vs " << c.a;
    }
}

}  // namespace
