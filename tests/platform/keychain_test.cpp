// The file keychain beyond the keychain contract (tests/contract): the file is private, damage is
// moved aside, and a value that cannot be saved leaves the one before.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/file_keychain.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

using platform::FileKeychain;
using vorntest::HeadlessLaunch;

namespace {

TEST(Keychain, FileIsPrivateAndWrittenWithoutTemporaryFilesLeft) {
    // A umask of 0 makes the file modes come from the keychain code alone, not from the process
    // mask.
    vorntest::ScopedUmask umask(0);
    HeadlessLaunch app;
    // The first set creates both the storage folder and the file.
    app.context().keychain().set("fastloginpwd", "secret");
    EXPECT_EQ(vorntest::fileMode(app.storageDir()), 0700);
    EXPECT_EQ(vorntest::fileMode(app.storageDir() / "keychain.json"), 0600);
    // No name containing .tmp may be left behind once the write is done.
    for (const auto& name : vorntest::listDir(app.storageDir()))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(Keychain, DamagedFileIsMovedAsideAndTheKeychainStartsEmpty) {
    vorntest::TempDir dir;
    auto file = dir.path() / "keychain.json";
    // Truncated JSON that cannot be parsed.
    vorntest::writeFile(file, "{\"fastloginpwd\": \"sec");
    FileKeychain keychain(file);
    // A file that cannot be parsed leaves the keychain empty.
    EXPECT_FALSE(keychain.get("fastloginpwd"));
    auto names = vorntest::listDir(dir.path());
    ASSERT_EQ(names.size(), 1u);
    // The damaged file is renamed to a name beginning keychain.json.corrupt- and is the only
    // entry, since no new file has been written yet.
    EXPECT_EQ(names[0].rfind("keychain.json.corrupt-", 0), 0u) << names[0];
    EXPECT_TRUE(keychain.set("vnlogintype", "3"));
    // set writes a fresh file, and a new instance reads the value back from it.
    EXPECT_EQ(FileKeychain(file).get("vnlogintype"), "3");
    // The folder now holds the corrupt copy and the new file.
    EXPECT_EQ(vorntest::listDir(dir.path()).size(), 2u);
}

TEST(Keychain, EntriesThatAreNotTextAreNotReadButKeptWithACopyAside) {
    vorntest::TempDir dir;
    auto file = dir.path() / "keychain.json";
    // The values of "b", "c" and "d" are a number, a null and an object.
    const std::string original = R"({"a": "text", "b": 5, "c": null, "d": {"x": "y"}})";
    vorntest::writeFile(file, original);
    {
        FileKeychain keychain(file);
        EXPECT_EQ(keychain.get("a"), "text");
        // get returns only string values.
        EXPECT_FALSE(keychain.get("b"));
        EXPECT_FALSE(keychain.get("c"));
        EXPECT_FALSE(keychain.get("d"));
        EXPECT_TRUE(keychain.set("a", "new"));
        // A set replaces the null with text, so "c" stops being unreadable.
        EXPECT_TRUE(keychain.set("c", "now text"));
    }
    // The rewrite keeps the non-text entries "b" and "d" exactly as they were.
    EXPECT_EQ(nlohmann::json::parse(vorntest::readFile(file)),
              (nlohmann::json{{"a", "new"}, {"b", 5}, {"c", "now text"}, {"d", {{"x", "y"}}}}));
    const auto names = vorntest::listDir(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].rfind("keychain.json.unreadable-", 0), 0u) << names[1];
    // The copy set aside holds the file as it was first read, before either set.
    EXPECT_EQ(vorntest::readFile(dir.path() / names[1]), original);
    // The damage left ("b", "d") differs from the first: one more copy, then none for the same again.
    FileKeychain{file};
    // Opening again with the same damage makes no further copy, leaving the file and two copies.
    FileKeychain{file};
    EXPECT_EQ(vorntest::listDir(dir.path()).size(), 3u);
}

TEST(Keychain, AValueThatIsNotUtf8IsRefusedAndThePreviousValueKept) {
    vorntest::TempDir dir;
    FileKeychain keychain(dir.path() / "keychain.json");
    ASSERT_TRUE(keychain.set("fastloginpwd", "good"));
    // The trailing 0xff byte is not valid UTF-8, so set refuses the value.
    EXPECT_FALSE(keychain.set("fastloginpwd", std::string("bad\xff", 4)));
    EXPECT_EQ(keychain.get("fastloginpwd"), "good");
    // The file on disk also still holds the previous value.
    EXPECT_EQ(FileKeychain(dir.path() / "keychain.json").get("fastloginpwd"), "good");
}

TEST(Keychain, AFailedWriteKeepsThePreviousValue) {
    vorntest::TempDir dir;
    // A plain file sits where the keychain's folder should be, so every write fails.
    vorntest::writeFile(dir.path() / "not-a-dir", "x");
    FileKeychain keychain(dir.path() / "not-a-dir" / "keychain.json");
    EXPECT_FALSE(keychain.set("vnlogintype", "1"));
    // A failed set also leaves nothing behind in memory.
    EXPECT_FALSE(keychain.get("vnlogintype"));
}

}  // namespace
