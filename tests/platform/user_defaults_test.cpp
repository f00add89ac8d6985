// User defaults: values survive a relaunch, the registration domain never reaches the disk, damaged
// files are moved aside, and the file is private and written atomically.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/storage/user_defaults.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

using nlohmann::json;
using platform::UserDefaults;
using vorntest::HeadlessLaunch;

namespace {

// Exercises UserDefaults in two ways: through a HeadlessLaunch app, whose relaunch rebuilds the
// context and reloads the store from its storage directory, and directly on a defaults.json inside
// a TempDir. Values are written with set, remove or set to null, read back with object, string and
// dictionaryRepresentation, and checked on disk by parsing the file. Damaged files must be renamed
// to names starting with defaults.json.corrupt-, which corruptFiles lists. Other cases check file
// modes, leftover temporary files, failing writes and Batch, whose deferred writes are counted
// through writeCount.
std::vector<std::string> corruptFiles(const std::filesystem::path& dir) {
    return vorntest::namesStartingWith(dir, "defaults.json.corrupt-");
}

TEST(UserDefaults, ValuesOfEveryTypeSurviveARelaunchWithoutSynchronize) {
    HeadlessLaunch app;
    const json values = {
        {"cookie", "1"},
        {"sns_nickname", "玩家 😀"},
        {"number", 42},
        {"fraction", 1.25},
        {"flag", true},
        {"dicUsers", {{"alice", {{"pwd", "hash"}, {"time", 3}}}}},
        {"list", {1, "two", false}},
    };
    // Each key is set on its own and synchronize is never called, so the relaunch alone must carry
    // every value, including the non-ASCII string, the nested object and the mixed array.
    for (auto it = values.begin(); it != values.end(); ++it) app.context().userDefaults().set(it.key(), it.value());
    app.relaunch();
    // The relaunch replaces the context, so the reference is taken afresh here rather than kept
    // from before.
    auto& defaults = app.context().userDefaults();
    for (auto it = values.begin(); it != values.end(); ++it) {
        auto got = defaults.object(it.key());
        // ASSERT stops before dereferencing an empty result, and the streamed key makes a failure
        // name the value that was lost.
        ASSERT_TRUE(got) << it.key();
        EXPECT_EQ(*got, it.value()) << it.key();
    }
}

TEST(UserDefaults, RemovalSurvivesARelaunch) {
    HeadlessLaunch app;
    // A pointer rather than a reference, because it is pointed at the new context's store after
    // the relaunch.
    auto* defaults = &app.context().userDefaults();
    defaults->set("token", "t");
    defaults->set("secret", "s");
    defaults->set("sns_auth", "a");
    defaults->remove("token");
    defaults->set("secret", nullptr);  // setting null removes, as setting nil does
    app.relaunch();
    defaults = &app.context().userDefaults();
    EXPECT_FALSE(defaults->object("token"));
    EXPECT_FALSE(defaults->object("secret"));
    // The untouched key shows that only the two named entries were dropped.
    EXPECT_EQ(defaults->string("sns_auth"), "a");
}

TEST(UserDefaults, RegisteredDefaultsAnswerReadsButNeverReachTheDisk) {
    HeadlessLaunch app;
    auto* defaults = &app.context().userDefaults();
    // registerDefaults fills a fallback layer, and a stored value wins over it on reads, as
    // shadowed shows.
    defaults->registerDefaults({{"UserAgent", "UA-registered"}, {"shadowed", "registered"}});
    defaults->set("shadowed", "stored");
    defaults->set("cookie", "1");
    // synchronize returns true once the file is written, so the check below reads a finished file.
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(defaults->string("UserAgent"), "UA-registered");
    EXPECT_EQ(defaults->string("shadowed"), "stored");
    // dictionaryRepresentation merges both layers and takes the stored value where a key is in
    // both.
    EXPECT_EQ(defaults->dictionaryRepresentation(),
              (json{{"UserAgent", "UA-registered"}, {"shadowed", "stored"}, {"cookie", "1"}}));

    // Only set values reach the disk, and UserAgent exists only in the registration layer.
    json onDisk = json::parse(vorntest::readFile(app.storageDir() / "defaults.json"));
    EXPECT_EQ(onDisk, (json{{"shadowed", "stored"}, {"cookie", "1"}}));

    defaults->remove("shadowed");  // the registered value shows again
    EXPECT_EQ(defaults->string("shadowed"), "registered");

    // Nothing is registered after the relaunch, so UserAgent and the removed shadowed are both
    // gone, and only cookie comes back from the file.
    app.relaunch();
    defaults = &app.context().userDefaults();
    EXPECT_FALSE(defaults->object("UserAgent"));
    EXPECT_FALSE(defaults->object("shadowed"));
    EXPECT_EQ(defaults->string("cookie"), "1");
}

TEST(UserDefaults, StringAnswersOnlyForStrings) {
    vorntest::TempDir dir;
    // Built straight on a path in a TempDir, with no app context.
    UserDefaults defaults(dir.path() / "defaults.json");
    defaults.set("text", "5");
    defaults.set("empty", "");
    defaults.set("number", 5);
    defaults.set("object", json::object());
    EXPECT_EQ(defaults.string("text"), "5");
    // An empty string is still a string, so string returns it rather than nothing.
    EXPECT_EQ(defaults.string("empty"), "");
    // string returns nothing for values that are not strings, while object still returns the raw
    // number.
    EXPECT_FALSE(defaults.string("number"));
    EXPECT_FALSE(defaults.string("object"));
    EXPECT_FALSE(defaults.string("missing"));
    EXPECT_EQ(defaults.object("number"), json(5));
}

TEST(UserDefaults, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string content;
    };
    // Each content is something the loader must refuse: not JSON at all, JSON that is not one
    // object, or two values in a row.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", "{\"cookie\": \"1\", \"sns_auth\": \"ab"},
        {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe"},
        {"array", "[1, 2]"},
        {"string", "\"cookie\""},
        {"null", "null"},
        {"two objects", "{} {}"},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case keeps the count of corrupt files at exactly one.
        vorntest::TempDir dir;
        auto file = dir.path() / "defaults.json";
        vorntest::writeFile(file, c.content);
        {
            // The inner scope destroys this store before the reload below, so the reload sees only
            // what set wrote.
            UserDefaults defaults(file);
            EXPECT_EQ(defaults.dictionaryRepresentation(), json::object()) << c.what;
            // Loading renamed the damaged file instead of deleting it: one corrupt- entry with the
            // same bytes, and no defaults.json left.
            auto aside = corruptFiles(dir.path());
            ASSERT_EQ(aside.size(), 1u) << c.what;
            EXPECT_EQ(vorntest::readFile(dir.path() / aside[0]), c.content) << c.what;
            EXPECT_FALSE(std::filesystem::exists(file)) << c.what;

            // The first write after recovery creates a new file and must leave the moved-aside
            // copy as it was.
            defaults.set("cookie", "0");
            EXPECT_EQ(json::parse(vorntest::readFile(file)), (json{{"cookie", "0"}})) << c.what;
            EXPECT_EQ(vorntest::readFile(dir.path() / aside[0]), c.content) << c.what;
        }
        UserDefaults reloaded(file);
        EXPECT_EQ(reloaded.string("cookie"), "0") << c.what;
        // Loading a valid file moves nothing aside, so the count stays at one.
        EXPECT_EQ(corruptFiles(dir.path()).size(), 1u) << c.what;
    }
}

TEST(UserDefaults, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    vorntest::TempDir dir;
    auto file = dir.path() / "defaults.json";
    // Neither content parses, so each construction finds a damaged file.
    vorntest::writeFile(file, "first{");
    UserDefaults first(file);
    vorntest::writeFile(file, "second{");
    // Each construction moves its own damaged file aside, and the two copies need distinct names
    // to both survive.
    UserDefaults second(file);
    auto aside = corruptFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& name : aside) contents.push_back(vorntest::readFile(dir.path() / name));
    // Sorting removes any dependence on the order in which namesStartingWith returns the names.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first{", "second{"}));
}

TEST(UserDefaults, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only directory";
    vorntest::TempDir dir;
    auto store = dir.path() / "store";
    std::filesystem::create_directory(store);
    vorntest::writeFile(store / "defaults.json", "{broken");
    // A read-only directory lets the damaged file be neither renamed nor replaced.
    std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    UserDefaults defaults(store / "defaults.json");
    defaults.set("cookie", "1");
    EXPECT_EQ(defaults.string("cookie"), "1");  // kept in memory for this launch
    // synchronize reports false, because the damaged file could not be moved aside and so is not
    // written over.
    EXPECT_FALSE(defaults.synchronize());
    // owner_all is restored before reading, and the content must still be the original damaged
    // text.
    std::filesystem::permissions(store, std::filesystem::perms::owner_all);
    EXPECT_EQ(vorntest::readFile(store / "defaults.json"), "{broken");
}

TEST(UserDefaults, FileIsPrivateWhateverTheUmask) {
    // With a umask of 0, any mode narrower than the default has to come from the store itself.
    vorntest::ScopedUmask umask(0);
    vorntest::TempDir dir;
    auto store = dir.path() / "new" / "store";
    // Neither new nor store exists yet, so the first write must create both directories.
    UserDefaults defaults(store / "defaults.json");
    defaults.set("sns_auth", "secret-cookie");
    // Owner-only access everywhere: 0600 for the file and 0700 for each directory it created.
    EXPECT_EQ(vorntest::fileMode(store / "defaults.json"), 0600);
    EXPECT_EQ(vorntest::fileMode(store), 0700);
    EXPECT_EQ(vorntest::fileMode(dir.path() / "new"), 0700);
}

TEST(UserDefaults, AWiderExistingFileBecomesPrivateOnTheNextWrite) {
    vorntest::TempDir dir;
    auto file = dir.path() / "defaults.json";
    vorntest::writeFile(file, "{\"cookie\": \"1\"}");
    // A file readable by group and others, mode 0644, still loads normally.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.string("cookie"), "1");
    defaults.set("cookie", "0");
    // Rewriting the file narrows its mode to 0600.
    EXPECT_EQ(vorntest::fileMode(file), 0600);
}

TEST(UserDefaults, WritesLeaveNoTemporaryFilesBehind) {
    vorntest::TempDir dir;
    UserDefaults defaults(dir.path() / "defaults.json");
    // Fifty writes cycle over seven keys through i % 7, so key6 last gets 48 (48 % 7 == 6), and
    // key0 ends at 49 before it is removed.
    for (int i = 0; i < 50; ++i) defaults.set("key" + std::to_string(i % 7), i);
    defaults.remove("key0");
    EXPECT_TRUE(defaults.synchronize());
    // Only the final file remains, so no temporary from the fifty writes is left behind.
    EXPECT_EQ(vorntest::listDir(dir.path()), (std::vector<std::string>{"defaults.json"}));
    UserDefaults reloaded(dir.path() / "defaults.json");
    EXPECT_EQ(reloaded.object("key6"), json(48));
    EXPECT_FALSE(reloaded.object("key0"));
}

TEST(UserDefaults, ABatchIsOneWriteThatReadsSeeAtOnce) {
    vorntest::TempDir dir;
    const auto file = dir.path() / "defaults.json";
    UserDefaults defaults(file);
    defaults.set("sns_auth", "old");
    // Outside a batch, set writes at once, so this count already includes the write above.
    const std::size_t writes = defaults.writeCount();
    {
        // Batches nest, and writes are held until the outermost one closes.
        UserDefaults::Batch outer(defaults);
        defaults.set("sns_auth", "new");
        {
            UserDefaults::Batch inner(defaults);
            defaults.remove("sns_auth");
            defaults.set("sns_uid", "7");
            // synchronize inside a batch still returns true while the write stays deferred, as the
            // unchanged count and file below show.
            EXPECT_TRUE(defaults.synchronize());
        }
        defaults.set("cookie", "1");
        EXPECT_FALSE(defaults.object("sns_auth"));  // the caller sees every change at once
        EXPECT_EQ(defaults.string("sns_uid"), "7");
        EXPECT_EQ(defaults.writeCount(), writes);  // nothing written while a batch is open
        // The file still holds the state from before the outer batch.
        EXPECT_EQ(json::parse(vorntest::readFile(file)), (json{{"sns_auth", "old"}}));
    }
    // Closing the outer batch makes one write that covers all four changes.
    EXPECT_EQ(defaults.writeCount(), writes + 1);
    // A second store on the same file reads that single write: sns_auth is gone, and sns_uid and
    // cookie are present.
    EXPECT_EQ(UserDefaults(file).dictionaryRepresentation(), (json{{"sns_uid", "7"}, {"cookie", "1"}}));

    { UserDefaults::Batch unchanged(defaults); }  // nothing changed: nothing written
    // A batch that changed nothing writes nothing when it closes.
    EXPECT_EQ(defaults.writeCount(), writes + 1);
}

TEST(UserDefaults, TemporaryFilesAnInterruptedWriteLeftAreRemovedOnLoad) {
    vorntest::TempDir dir;
    const auto file = dir.path() / "defaults.json";
    vorntest::writeFile(file, R"({"cookie": "1"})");
    // A leftover named like this store's temporaries (a dot, the file name, .tmp- and a
    // six-character suffix), holding an unfinished write.
    vorntest::writeFile(dir.path() / ".defaults.json.tmp-a1B2c3", R"({"cookie": "0", "sns_auth": "half)");
    // Not a leftover of this store: another store's, a longer suffix, a name that only looks alike.
    const std::vector<std::string> others = {".keychain.json.tmp-a1B2c3", ".defaults.json.tmp-a1B2c3d",
                                             "defaults.json.tmp-a1B2c3"};
    for (const std::string& name : others) vorntest::writeFile(dir.path() / name, "x");
    // Loading reads defaults.json rather than the half-written temporary.
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.string("cookie"), "1");
    std::vector<std::string> expected = others;
    expected.push_back("defaults.json");
    std::sort(expected.begin(), expected.end());
    // The three look-alikes survive, and only this store's leftover is deleted.
    EXPECT_EQ(vorntest::listDir(dir.path()), expected);
}

TEST(UserDefaults, AWriteThatCannotHappenFailsWithoutCrashing) {
    vorntest::TempDir dir;
    // A regular file sits where the store's directory should be, so the parent directory cannot be
    // created.
    vorntest::writeFile(dir.path() / "not-a-dir", "x");
    UserDefaults defaults(dir.path() / "not-a-dir" / "defaults.json");
    defaults.set("cookie", "1");
    EXPECT_EQ(defaults.string("cookie"), "1");
    // The value stays readable in memory, synchronize reports the failed write, and the blocking
    // file keeps its content.
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(vorntest::readFile(dir.path() / "not-a-dir"), "x");
}

}  // namespace
