/*
 * Covers the text-to-number readers and the fixed-point formatter in core/number_text. The readers
 * skip leading white space, ideographic space included, and take the longest numeric prefix,
 * giving 0 when no digits start the text. Integer results clamp at their type's limits instead of
 * wrapping, and reals overflow to infinity or underflow to zero. The formatter must agree with
 * printf's "%.Nf" in the C locale, including its rounding of ties.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/number_text.h"

namespace {

TEST(NumberText, ReadsTheLeadingNumber) {
    struct Case {
        std::string text;
        long long integer;
        double real;
    };
    // Take "-.25e2x" as an example. The integer reader stops at the '.' and gives 0, while the
    // real reader takes −0.25 × 10² = −25. An exponent marker with no digits after it, as in "1e"
    // or "1e+", is not consumed. Hex prefixes and the words inf and nan are not read.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"42", 42, 42},
        {"  \t\n-17px", -17, -17},
        {"+8", 8, 8},
        {"- 5", 0, 0},
        {"1.0.3", 1, 1.0},
        {"3.99", 3, 3.99},
        {".5", 0, 0.5},
        {"5.", 5, 5},
        {"-.25e2x", 0, -25},
        {"1e3", 1, 1000},
        {"1.e3", 1, 1000},
        {"2E-2", 2, 0.02},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"0x1A", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"\xe3\x80\x80"
         "12",
         12, 12},  // an ideographic space is white space too
        {"\xff"
         "12",
         0, 0},
        {"9223372036854775807", std::numeric_limits<long long>::max(), 9223372036854775807.0},
        {"9223372036854775808", std::numeric_limits<long long>::max(), 9223372036854775808.0},
        {"-9223372036854775808", std::numeric_limits<long long>::min(), -9223372036854775808.0},
        {"-99999999999999999999999", std::numeric_limits<long long>::min(), -1e23},
    };
    // Every text goes through all three readers, and the float result is checked against the
    // double answer narrowed to float.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::longLongValue(c.text), c.integer);
        EXPECT_DOUBLE_EQ(core::doubleValue(c.text), c.real);
        EXPECT_FLOAT_EQ(core::floatValue(c.text), static_cast<float>(c.real));
    }
}

// A run of 10000 nines also clamps to the int maximum rather than wrapping.
TEST(NumberText, IntValueSaturatesAtInt32) {
    EXPECT_EQ(core::intValue("2147483647"), 2147483647);
    EXPECT_EQ(core::intValue("2147483648"), std::numeric_limits<int>::max());
    EXPECT_EQ(core::intValue("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(core::intValue("-2147483649"), std::numeric_limits<int>::min());
    EXPECT_EQ(core::intValue(std::string(10000, '9')), std::numeric_limits<int>::max());
}

TEST(NumberText, OutOfRangeRealsGiveInfinityOrZero) {
    EXPECT_EQ(core::doubleValue("1e999"), HUGE_VAL);
    EXPECT_EQ(core::doubleValue("-1e999"), -HUGE_VAL);
    // The small mantissa does not save this text: the enormous exponent still overflows to
    // infinity.
    EXPECT_EQ(core::doubleValue("0.000001e99999999999999999999"), HUGE_VAL);
    EXPECT_EQ(core::doubleValue("1e-999"), 0.0);
    EXPECT_EQ(core::floatValue("1e39"), HUGE_VALF);
    EXPECT_EQ(core::floatValue("1e-50"), 0.0F);
    EXPECT_EQ(core::doubleValue(std::string(400, '9')), HUGE_VAL);
}

TEST(NumberText, FormatsLikePrintfInTheCLocale) {
    const std::tuple<double, int, std::string> cases[] = {
        {6.0, 2, "6.00"},
        {0.125, 2, "0.12"},  // exactly half: to even, as printf
        {0.375, 2, "0.38"},
        {1.005, 2, "1.00"},  // 1.00499999999999989...
        {-3.14159, 2, "-3.14"},
        {1712345678901.4, 0, "1712345678901"},
        {1712345678901.5, 0, "1712345678902"},
        {2.5, 0, "2"},
        {1e20, 0, "100000000000000000000"},
        {-0.4, 0, "-0"},
    };
    for (const auto& [value, digits, text] : cases) {
        EXPECT_EQ(core::formatFixed(value, digits), text) << value;
    }
    // The largest double has 309 integer digits, and with the point and two decimals the text is
    // 309 + 1 + 2 = 312 characters long.
    EXPECT_EQ(core::formatFixed(std::numeric_limits<double>::max(), 2).size(), 312U);
}

}  // namespace
