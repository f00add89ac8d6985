#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/config.h"
#include "core/md5.h"

namespace {

struct KnownAnswer {
    const char* label;
    std::string text;
    const char* digest;
};

TEST(Md5, KnownAnswersAsLowercaseHex) {
    const KnownAnswer answers[] = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"ascii", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"sentence", "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"chinese as utf-8", "你好", "7eca689f0d3389d9dea66ae112e5cfd7"},
        {"a million bytes", std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.label);
        EXPECT_EQ(core::md5Hex(answer.text), answer.digest);
        EXPECT_EQ(Config::md5(answer.text), answer.digest);
        EXPECT_EQ(Config::md5(std::optional<std::string>(answer.text)), answer.digest);
    }
}

TEST(Md5, TextIsHashedUpToItsFirstZeroCharacter) {
    const std::string text("ab\0cd", 5);
    EXPECT_EQ(Config::md5(text), "187ef4436122d1cc2f40dc2b92f0eba0");  // MD5 of "ab"
    EXPECT_EQ(Config::md5(std::optional<std::string>(text)), "187ef4436122d1cc2f40dc2b92f0eba0");
    EXPECT_EQ(Config::md5(std::string(1, '\0')), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Config::md5("ab"), "187ef4436122d1cc2f40dc2b92f0eba0");
    // The byte helper itself hashes every byte.
    EXPECT_EQ(core::md5Hex(text), "5d622b3d4d8cc07754fd386e7f29326e");
}

TEST(Md5, AbsentTextHasNoHash) {
    // Never the hash of "", of "(null)" or of anything else: a failed decryption must not be stored
    // or sent as a password hash.
    EXPECT_EQ(Config::md5(std::optional<std::string>()), std::nullopt);
}

}  // namespace
