/*
 * Checks Utils' text validators and stringIsEmpty against fixed expectations. Each ValidatorCase
 * row pairs a validator's function pointer with an input and the verdict it must give, and the one
 * parameterized ValidatorTable test runs every row of each array passed to
 * INSTANTIATE_TEST_SUITE_P. The rows probe length limits one character either side, and stray
 * spaces, newlines and signs around otherwise good input, so they pin each validator to judging
 * the whole text. Two plain tests cover absent and very long inputs for all seven validators, and
 * which absent, null and blank values count as empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/utils.h"

namespace {

using Validator = bool (*)(const std::optional<std::string>&);

// One table row. name only labels the row in failure output, and validate must match the Validator
// signature, so every validator under test takes an optional string.
struct ValidatorCase {
    const char* name;
    Validator validate;
    std::string text;
    bool valid;
};

// Lets GoogleTest print a failing parameter as, for example, mobile("15412345678") instead of a
// byte dump. It sits in the same namespace as ValidatorCase so that lookup finds it.
std::ostream& operator<<(std::ostream& out, const ValidatorCase& c) {
    return out << c.name << "(\"" << c.text << "\")";
}

class ValidatorTable : public testing::TestWithParam<ValidatorCase> {};

TEST_P(ValidatorTable, JudgesTheWholeText) {
    const ValidatorCase& c = GetParam();
    EXPECT_EQ(c.validate(c.text), c.valid);
}

// Valid mobiles are exactly 11 ASCII digits starting with 1. Prefixes 138, 159, 189 and 150 pass
// while 154 and 170 fail, so the second and third digits both matter.
const ValidatorCase kMobile[] = {
    {"mobile", Utils::isValidateMobile, "13812345678", true},
    {"mobile", Utils::isValidateMobile, "15912345678", true},
    {"mobile", Utils::isValidateMobile, "18912345678", true},
    {"mobile", Utils::isValidateMobile, "15012345678", true},
    {"mobile", Utils::isValidateMobile, "15412345678", false},
    {"mobile", Utils::isValidateMobile, "17012345678", false},
    {"mobile", Utils::isValidateMobile, "23812345678", false},
    {"mobile", Utils::isValidateMobile, "1381234567", false},
    {"mobile", Utils::isValidateMobile, "138123456789", false},
    {"mobile", Utils::isValidateMobile, "1381234567a", false},
    {"mobile", Utils::isValidateMobile, "138 2345678", false},
    {"mobile", Utils::isValidateMobile, " 13812345678", false},
    {"mobile", Utils::isValidateMobile, "13812345678\n", false},
    {"mobile", Utils::isValidateMobile, "138-2345678", false},
    {"mobile", Utils::isValidateMobile, "+8613812345678", false},
    // Full-width digits are not 0-9.
    {"mobile", Utils::isValidateMobile, "１３８12345678", false},
};
INSTANTIATE_TEST_SUITE_P(Mobile, ValidatorTable, testing::ValuesIn(kMobile));

// User names take 4 to 14 ASCII letters or digits, passwords 6 to 20 characters without a space,
// and nicknames 2 to 8 characters from 一 up to 龥. Nicknames are counted in characters, not UTF-8
// bytes, since 你好 is six bytes and passes.
const ValidatorCase kNames[] = {
    {"userName", Utils::isValidateUserName, "abc", false},
    {"userName", Utils::isValidateUserName, "abcd", true},
    {"userName", Utils::isValidateUserName, "ab12CD34", true},
    {"userName", Utils::isValidateUserName, "abcdefghij1234", true},
    {"userName", Utils::isValidateUserName, "abcdefghij12345", false},
    {"userName", Utils::isValidateUserName, "ab_cd", false},
    {"userName", Utils::isValidateUserName, "abc你", false},
    {"userName", Utils::isValidateUserName, "", false},
    {"userName", Utils::isValidateUserName, "abcd\xff", false},
    {"password", Utils::isValidatePassword, "12345", false},
    {"password", Utils::isValidatePassword, "123456", true},
    {"password", Utils::isValidatePassword, "Abcdefghij0123456789", true},
    {"password", Utils::isValidatePassword, "Abcdefghij01234567890", false},
    {"password", Utils::isValidatePassword, "123 456", false},
    {"nickname", Utils::isValidateNickname, "你好", true},
    {"nickname", Utils::isValidateNickname, "一龥", true},
    {"nickname", Utils::isValidateNickname, "你好你好你好你好", true},
    {"nickname", Utils::isValidateNickname, "你好你好你好你好你", false},
    {"nickname", Utils::isValidateNickname, "你", false},
    {"nickname", Utils::isValidateNickname, "你a", false},
    {"nickname", Utils::isValidateNickname, "你\xe9\xbe\xa6", false},  // U+9FA6, just past the range
    {"nickname", Utils::isValidateNickname, "\xe4\xbd", false},        // a cut-off sequence
    {"nickname", Utils::isValidateNickname, "你\xe4\xbd", false},
};
INSTANTIATE_TEST_SUITE_P(NamesAndPasswords, ValidatorTable, testing::ValuesIn(kNames));

// An email's last label must be letters only, and as far as tested from two to four long: c,
// museum and co1 fail, while com and info pass. A QQ number is at least five digits with no
// leading zero.
const ValidatorCase kEmailAndQQ[] = {
    {"email", Utils::isValidateEmail, "first.last@mail-host.com", true},
    {"email", Utils::isValidateEmail, "a+b_c%d@x.y.info", true},
    {"email", Utils::isValidateEmail, "a@b.c", false},
    {"email", Utils::isValidateEmail, "a@b.museum", false},
    {"email", Utils::isValidateEmail, " a@b.com", false},
    {"email", Utils::isValidateEmail, "a@b.com ", false},
    {"email", Utils::isValidateEmail, "@b.com", false},
    {"email", Utils::isValidateEmail, "a@.com", false},
    {"email", Utils::isValidateEmail, "a@b@c.com", false},
    {"email", Utils::isValidateEmail, "a@bcom", false},
    {"email", Utils::isValidateEmail, "a@b.co1", false},
    {"email", Utils::isValidateEmail, "a@b..com", true},  // the pattern lets dots run together
    {"qq", Utils::isValidateQQ, "10000", true},
    {"qq", Utils::isValidateQQ, "1234567890", true},
    {"qq", Utils::isValidateQQ, "01234", false},
    {"qq", Utils::isValidateQQ, "1234", false},
    {"qq", Utils::isValidateQQ, "12345a", false},
};
INSTANTIATE_TEST_SUITE_P(EmailAndQQ, ValidatorTable, testing::ValuesIn(kEmailAndQQ));

// 11010519491231002X is the standard's worked example; the others are built with its check rule.
const ValidatorCase kIdentityCard[] = {
    {"idCard", Utils::isValidateIdentityCard, "11010519491231002X", true},
    {"idCard", Utils::isValidateIdentityCard, "11010519491231002x", true},
    {"idCard", Utils::isValidateIdentityCard, "110105194912310021", false},
    {"idCard", Utils::isValidateIdentityCard, "11010519491231002Y", false},
    {"idCard", Utils::isValidateIdentityCard, "440524188001010014", true},
    {"idCard", Utils::isValidateIdentityCard, "440524188001010015", false},
    {"idCard", Utils::isValidateIdentityCard, "11010519491231002", false},
    {"idCard", Utils::isValidateIdentityCard, "11010519491231002X1", false},
    {"idCard", Utils::isValidateIdentityCard, "1101051949123100aX", false},
    {"idCard", Utils::isValidateIdentityCard, "1101051949 231002X", false},
    // The integer scanner skips leading blanks and takes a sign; those count 0 in the sum.
    {"idCard", Utils::isValidateIdentityCard, " 10105194912310026", true},
    {"idCard", Utils::isValidateIdentityCard, "+10105194912310026", true},
    // Blanks alone scan as no integer, though their weighted sum (0) would give check "1".
    {"idCard", Utils::isValidateIdentityCard, std::string(17, ' ') + "1", false},
    {"idCard", Utils::isValidateIdentityCard, "11010519491231002\xff", false},
};
// Each valid row and its invalid twin differ only in the last character, so they isolate the check
// character. Lower-case x is taken for X, and 17 or 19 characters fail.
INSTANTIATE_TEST_SUITE_P(IdentityCard, ValidatorTable, testing::ValuesIn(kIdentityCard));

// Every validator must refuse nullopt and a 1,048,576-letter text (1 << 20). The user-name rule
// refuses it too, since the text is over its 14-character limit.
TEST(Validators, AbsentAndVeryLongTextsAreRefused) {
    const Validator all[] = {Utils::isValidateEmail,       Utils::isValidateMobile,   Utils::isValidateQQ,
                             Utils::isValidateUserName,    Utils::isValidatePassword, Utils::isValidateNickname,
                             Utils::isValidateIdentityCard};
    const std::string longDigits(1 << 20, '7');
    for (const Validator validate : all) {
        EXPECT_FALSE(validate(std::nullopt));
        EXPECT_FALSE(validate(std::string(1 << 20, 'a')));
    }
    // QQ has no upper length bound: a 1 followed by 1 << 20 sevens passes.
    EXPECT_TRUE(Utils::isValidateQQ("1" + longDigits));
    // Neither side of the @ is length-capped: over a million letters on each side still pass.
    EXPECT_TRUE(Utils::isValidateEmail(std::string(1 << 20, 'a') + "@" + std::string(1 << 20, 'b') + ".com"));
}

// The optional, JSON, C-string and std::string forms must agree. Absent values, JSON null and a
// null pointer are empty, as are the empty string, the exact text (null) and texts made only of
// blanks, multibyte blanks included.
TEST(StringIsEmpty, TreatsAbsentNullAndBlankAsEmpty) {
    EXPECT_TRUE(Utils::stringIsEmpty(std::optional<std::string>{}));
    EXPECT_TRUE(Utils::stringIsEmpty(nlohmann::json(nullptr)));
    EXPECT_TRUE(Utils::stringIsEmpty(static_cast<const char*>(nullptr)));
    for (const char* text : {"", "(null)", " ", "\t\r\n \t", "\xe3\x80\x80", "\xc2\xa0\xe2\x80\xa8"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Utils::stringIsEmpty(text));
        EXPECT_TRUE(Utils::stringIsEmpty(std::string(text)));
        EXPECT_TRUE(Utils::stringIsEmpty(std::optional<std::string>(text)));
        EXPECT_TRUE(Utils::stringIsEmpty(nlohmann::json(text)));
    }
    // The (null) match is exact and case-sensitive, and is not made after trimming, since (NULL)
    // and (null) with a leading space are not empty. An invalid byte, even among spaces, makes the
    // text non-empty.
    for (const char* text : {"0", "null", " a ", " (null)", "(NULL)", "\xff", " \xff "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Utils::stringIsEmpty(text));
        EXPECT_FALSE(Utils::stringIsEmpty(std::optional<std::string>(text)));
        EXPECT_FALSE(Utils::stringIsEmpty(nlohmann::json(text)));
    }
    // A JSON number is not empty, even when it is 0.
    EXPECT_FALSE(Utils::stringIsEmpty(nlohmann::json(0)));
}

}  // namespace
