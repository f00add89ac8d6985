// The RSA key handler against freshly made keys: imports from text and from files, the PEM form of
// a key text, decryptions that succeed and fail (told apart from an empty plaintext), encryption,
// signatures, and no key passing through a file.
#include "core/hb_rsa_handler.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base64.h"
#include "support/files.h"
#include "support/rsa_keys.h"
#include "support/temp_dir.h"

namespace {

using rsatest::KeyPair;

const KeyPair& pairA() {
    static const KeyPair pair = rsatest::makeKeyPair();
    return pair;
}
const KeyPair& pairB() {
    static const KeyPair pair = rsatest::makeKeyPair();
    return pair;
}

std::string withLineBreaks(const std::string& text, std::size_t every, const std::string& lineEnd) {
    std::string broken;
    for (std::size_t i = 0; i < text.size(); i += every) broken += text.substr(i, every) + lineEnd;
    return broken;
}

// A handler holding pair A's private and public keys.
struct Loaded {
    HBRSAHandler handler;
    Loaded() {
        EXPECT_TRUE(handler.importKeyWithType(HBRSAHandler::Private, pairA().privateBase64));
        EXPECT_TRUE(handler.importKeyWithType(HBRSAHandler::Public, pairA().publicBase64));
    }
};

TEST(HBRSAHandler, TextImportsAnswerAndKeepOrDropTheKeyOfTheirKind) {
    struct Case {
        const char* label;
        std::int32_t type;
        std::optional<std::string> text;
        bool answer;
        bool privateHeld;  // after a start with both of pair B's keys held
        bool publicHeld;
    };
    const KeyPair privateFills = rsatest::makeKeyPairFillingLines(HBRSAHandler::Private, 79);
    const KeyPair publicFills = rsatest::makeKeyPairFillingLines(HBRSAHandler::Public, 76);
    const KeyPair broken = rsatest::withBrokenCrtExponent(pairA());
    const Case cases[] = {
        {"private key", 1, pairA().privateBase64, true, true, true},
        {"public key", 0, pairA().publicBase64, true, true, true},
        {"private key in lines of 64 with CR LF", 1, withLineBreaks(pairA().privateBase64, 64, "\r\n"), true, true,
         true},
        {"public key in lines of 10 with LF", 0, withLineBreaks(pairA().publicBase64, 10, "\n"), true, true, true},
        {"private text filling its last line", 1, privateFills.privateBase64, true, true, true},
        {"public text filling its last line", 0, publicFills.publicBase64, true, true, true},
        {"corrupt private text drops the private key", 1, "MIICdgIBADANBgkqhkiG9w0BAQEFAASCAmAwggJcAgEAAoGBAL", false,
         false, true},
        {"corrupt public text drops the public key", 0, "bm90IGEga2V5", false, true, false},
        {"public text as private drops the private key", 1, pairA().publicBase64, false, false, true},
        {"private text as public drops the public key", 0, pairA().privateBase64, false, true, false},
        {"type 2 reads nothing and drops the public key", 2, pairA().publicBase64, false, true, false},
        {"no text keeps both", 1, std::nullopt, false, true, true},
        {"empty text keeps both", 0, std::string(), false, true, true},
        {"a key failing the check answers no but is held", 1, broken.privateBase64, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HBRSAHandler handler;
        ASSERT_TRUE(handler.importKeyWithType(HBRSAHandler::Private, pairB().privateBase64));
        ASSERT_TRUE(handler.importKeyWithType(HBRSAHandler::Public, pairB().publicBase64));
        EXPECT_EQ(handler.importKeyWithType(c.type, c.text), c.answer);
        EXPECT_EQ(handler.hasPrivateKey(), c.privateHeld);
        EXPECT_EQ(handler.hasPublicKey(), c.publicHeld);
    }
}

TEST(HBRSAHandler, AKeyFailingTheCheckStillDeciphers) {
    const KeyPair broken = rsatest::withBrokenCrtExponent(pairA());
    HBRSAHandler handler;
    EXPECT_FALSE(handler.importKeyWithType(HBRSAHandler::Private, broken.privateBase64));
    EXPECT_EQ(handler.decryptWithPrivatecKey(rsatest::encipher(pairA(), "guest2024")), "guest2024");
}

TEST(HBRSAHandler, PemFormHasFixedLineWidthsAndNoEmptyLineBeforeTheEnd) {
    const std::string seventyNine(79, 'A');
    EXPECT_EQ(HBRSAHandler::formatRSAKeyWithKeyString("AB\r\nCD", 1),
              "-----BEGIN PRIVATE KEY-----\nABCD\n-----END PRIVATE KEY-----");
    EXPECT_EQ(HBRSAHandler::formatRSAKeyWithKeyString(seventyNine + "BB", 1),
              "-----BEGIN PRIVATE KEY-----\n" + seventyNine + "\nBB\n-----END PRIVATE KEY-----");
    EXPECT_EQ(HBRSAHandler::formatRSAKeyWithKeyString(seventyNine + seventyNine, 1),
              "-----BEGIN PRIVATE KEY-----\n" + seventyNine + "\n" + seventyNine + "\n-----END PRIVATE KEY-----");
    const std::string seventySix(76, 'Q');
    EXPECT_EQ(HBRSAHandler::formatRSAKeyWithKeyString(seventySix + "\n" + seventySix, 0),
              "-----BEGIN PUBLIC KEY-----\n" + seventySix + "\n" + seventySix + "\n-----END PUBLIC KEY-----");
    EXPECT_EQ(HBRSAHandler::formatRSAKeyWithKeyString("AB\nCD\r", 2), "ABCD");
    // The same key text, however broken into lines, gives the same PEM text.
    EXPECT_EQ(HBRSAHandler::formatRSAKeyWithKeyString(withLineBreaks(pairA().privateBase64, 13, "\r\n"), 1),
              HBRSAHandler::formatRSAKeyWithKeyString(pairA().privateBase64, 1));
}

TEST(HBRSAHandler, PrivateDecryptionTellsFailureFromAnEmptyPlaintext) {
    Loaded loaded;
    const std::string fullBlock(117, 'x');  // modulus size less 11, no zero byte
    const std::string valid = rsatest::encipher(pairA(), "guestPass1");
    struct Case {
        const char* label;
        std::string block;
        std::optional<std::string> answer;
    };
    const Case cases[] = {
        {"valid block", valid, "guestPass1"},
        {"valid block in lines with spaces", withLineBreaks(valid, 20, " \n"), "guestPass1"},
        {"empty plaintext", rsatest::encipher(pairA(), ""), ""},
        {"a full 117-byte block", rsatest::encipher(pairA(), fullBlock), fullBlock},
        {"plaintext cut at its first zero byte", rsatest::encipher(pairA(), std::string("ab\0cd", 5)), "ab"},
        {"non-ASCII plaintext", rsatest::encipher(pairA(), "p\xc3\xa4ss"), std::nullopt},
        {"block of another key", rsatest::encipher(pairB(), "guestPass1"), std::nullopt},
        {"block cut short", valid.substr(0, 100), std::nullopt},
        {"not Base64 at all", "!!!", std::nullopt},
        {"empty text", "", std::nullopt},
        {"signature block (wrong padding type)", rsatest::privateEncipher(pairA(), "guestPass1"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(loaded.handler.decryptWithPrivatecKey(c.block), c.answer);
    }
    HBRSAHandler empty;
    EXPECT_EQ(empty.decryptWithPrivatecKey(valid), std::nullopt);
}

TEST(HBRSAHandler, PublicDecryptionRecoversWhatThePrivateKeyEnciphered) {
    Loaded loaded;
    EXPECT_EQ(loaded.handler.decryptWithPublicKey(rsatest::privateEncipher(pairA(), "signed words")), "signed words");
    EXPECT_EQ(loaded.handler.decryptWithPublicKey(rsatest::privateEncipher(pairA(), "")), "");
    EXPECT_EQ(loaded.handler.decryptWithPublicKey(rsatest::privateEncipher(pairB(), "signed words")), std::nullopt);
    EXPECT_EQ(loaded.handler.decryptWithPublicKey(rsatest::encipher(pairA(), "signed words")), std::nullopt);
    HBRSAHandler empty;
    EXPECT_EQ(empty.decryptWithPublicKey(rsatest::privateEncipher(pairA(), "x")), std::nullopt);
}

TEST(HBRSAHandler, EncryptionRoundTripsInLinesOf64AndRefusesTooLongTexts) {
    Loaded loaded;
    const std::optional<std::string> cipher = loaded.handler.encryptWithPublicKey("guestPass1");
    ASSERT_TRUE(cipher);
    // 128 bytes: 172 characters in lines of 64, 64 and 44.
    ASSERT_EQ(cipher->size(), 172u + 4u);
    EXPECT_EQ(cipher->substr(64, 2), "\r\n");
    EXPECT_EQ(cipher->substr(130, 2), "\r\n");
    EXPECT_NE(cipher->back(), '\n');
    EXPECT_EQ(loaded.handler.decryptWithPrivatecKey(*cipher), "guestPass1");

    // One byte per UTF-16 unit, its low byte: U+4E2D becomes 0x2D.
    EXPECT_EQ(loaded.handler.decryptWithPrivatecKey(loaded.handler.encryptWithPublicKey("a\xe4\xb8\xad").value()),
              "a-");
    EXPECT_TRUE(loaded.handler.encryptWithPublicKey(std::string(117, 'k')));
    EXPECT_EQ(loaded.handler.encryptWithPublicKey(std::string(118, 'k')), std::nullopt);
    HBRSAHandler empty;
    EXPECT_EQ(empty.encryptWithPublicKey("x"), std::nullopt);
}

TEST(HBRSAHandler, SignaturesOverSha1AndMd5VerifyOnlyForTheirTextAndDigest) {
    Loaded loaded;
    HBRSAHandler& handler = loaded.handler;
    const std::string text = "order 42 \xe9\x87\x91\xe5\xb8\x81";
    const std::optional<std::string> sha1 = handler.signString(text);
    const std::optional<std::string> md5 = handler.signMD5String(text);
    ASSERT_TRUE(sha1 && md5);
    EXPECT_EQ(sha1->size(), 172u);  // one line
    EXPECT_NE(*sha1, *md5);
    EXPECT_TRUE(handler.verifyString(text, *sha1));
    EXPECT_TRUE(handler.verifyMD5String(text, *md5));

    EXPECT_FALSE(handler.verifyString(text + ".", *sha1));
    EXPECT_FALSE(handler.verifyMD5String(text, *sha1));
    EXPECT_FALSE(handler.verifyString(text, *md5));
    // Strict Base64: a line break or a stray character fails the check.
    EXPECT_FALSE(handler.verifyString(text, sha1->substr(0, 64) + "\r\n" + sha1->substr(64)));
    EXPECT_FALSE(handler.verifyString(text, "*" + *sha1));

    HBRSAHandler other;
    ASSERT_TRUE(other.importKeyWithType(HBRSAHandler::Public, pairB().publicBase64));
    EXPECT_FALSE(other.verifyString(text, *sha1));
    EXPECT_EQ(other.signString(text), std::nullopt);  // no private key
    HBRSAHandler empty;
    EXPECT_FALSE(empty.verifyMD5String(text, *md5));
}

TEST(HBRSAHandler, FileImportsReadPemFilesAndRefuseOtherTypes) {
    vorntest::TempDir dir;
    const auto privateFile = dir.path() / "private.pem";
    const auto publicFile = dir.path() / "public.pem";
    const auto garbageFile = dir.path() / "garbage.pem";
    vorntest::writeFile(privateFile, pairA().privatePem);
    vorntest::writeFile(publicFile, pairA().publicPem);
    vorntest::writeFile(garbageFile, "-----BEGIN PUBLIC KEY-----\nnonsense\n-----END PUBLIC KEY-----\n");

    HBRSAHandler handler;
    EXPECT_TRUE(handler.importKeyWithType_andPath(1, privateFile.string()));
    EXPECT_TRUE(handler.importKeyWithType_andPath(0, publicFile.string()));
    EXPECT_EQ(handler.decryptWithPrivatecKey(rsatest::encipher(pairA(), "from file")), "from file");

    // Stops before reading: the keys stay.
    EXPECT_FALSE(handler.importKeyWithType_andPath(2, publicFile.string()));
    EXPECT_FALSE(handler.importKeyWithType_andPath(1, (dir.path() / "missing.pem").string()));
    EXPECT_TRUE(handler.hasPrivateKey() && handler.hasPublicKey());
    // A read that finds no key drops the key of its kind.
    EXPECT_FALSE(handler.importKeyWithType_andPath(0, garbageFile.string()));
    EXPECT_FALSE(handler.hasPublicKey());
    EXPECT_TRUE(handler.hasPrivateKey());
}

TEST(HBRSAHandler, BlockSizeLeavesRoomForThePadding) {
    const KeyPair& pair = pairA();
    EXPECT_EQ(HBRSAHandler::getBlockSizeWithRSA_PADDING_TYPE(1, *pair.key), 117);
    EXPECT_EQ(HBRSAHandler::getBlockSizeWithRSA_PADDING_TYPE(2, *pair.key), 117);
    EXPECT_EQ(HBRSAHandler::getBlockSizeWithRSA_PADDING_TYPE(3, *pair.key), 128);
}

// Watches directories for files made or moved into them, for the life of the object.
class CreationWatch {
public:
    explicit CreationWatch(const std::vector<std::filesystem::path>& dirs) : fd_(inotify_init1(IN_NONBLOCK)) {
        for (const auto& dir : dirs) inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MOVED_TO | IN_OPEN);
    }
    ~CreationWatch() { close(fd_); }
    // Names of the entries made since the start.
    std::vector<std::string> made() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = read(fd_, buffer, sizeof buffer);
            if (size <= 0) break;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int fd_;
};

TEST(HBRSAHandler, NoFileIsMadeOrOpenedDuringATextImport) {
    vorntest::TempDir temporary;
    const char* previous = std::getenv("TMPDIR");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("TMPDIR", temporary.path().c_str(), 1);
    {
        // Only this test writes into its own temporary directory; other test processes share the
        // working directory, so that one cannot be watched here.
        CreationWatch watch({temporary.path(), std::filesystem::temp_directory_path()});
        HBRSAHandler handler;
        EXPECT_TRUE(handler.importKeyWithType(HBRSAHandler::Private, pairA().privateBase64));
        EXPECT_TRUE(handler.importKeyWithType(HBRSAHandler::Public, pairA().publicBase64));
        EXPECT_FALSE(handler.importKeyWithType(HBRSAHandler::Private, "corrupt"));
        EXPECT_EQ(watch.made(), std::vector<std::string>());
    }
    EXPECT_EQ(vorntest::listDir(temporary.path()), std::vector<std::string>());
    if (saved) setenv("TMPDIR", saved->c_str(), 1);
    else unsetenv("TMPDIR");
}

}  // namespace
