// What a start takes from the private file into the keychain it uses: entries it lacks move (into it
// first, then out of the file), its own values stand, and a failure on either side loses nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/storage/file_keychain.h"
#include "platform/storage/keychain_move.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using platform::FileKeychain;
using platform::moveFileEntriesInto;

// The keychain in use, in memory; writing a key of `failing` fails, and a key of `unreadable` (held
// or not) answers no get(), as a locked store does.
class KeychainInUse : public platform::Keychain {
public:
    std::optional<std::string> get(const std::string& key) override {
        auto it = values.find(key);
        return it == values.end() || unreadable.contains(key) ? std::nullopt : std::optional(it->second);
    }
    platform::KeychainLookup lookup(const std::string& key) override {
        if (unreadable.contains(key)) return {platform::KeychainLookup::Status::unreadable, {}};
        return Keychain::lookup(key);
    }
    bool set(const std::string& key, const std::string& value) override {
        if (failing.contains(key)) return false;
        values[key] = value;
        return true;
    }
    bool remove(const std::string& key) override { return values.erase(key), true; }

    std::map<std::string, std::string> values;
    std::set<std::string> failing;
    std::set<std::string> unreadable;
};

nlohmann::json fileContent(const std::filesystem::path& file) {
    return nlohmann::json::parse(vorntest::readFile(file));
}

TEST(KeychainMove, EntriesTheKeychainInUseLacksMoveItsOwnValuesStandAndWhatCannotMoveStays) {
    vorntest::TempDir dir;
    const auto file = dir.path() / "keychain.json";
    vorntest::writeFile(file, R"({"only-in-file": "a", "same-in-both": "b", "differs": "file's",
                                  "cannot-be-written": "d", "locked-held": "file's", "locked-absent": "f",
                                  "not-text": 5})");
    KeychainInUse inUse;
    inUse.values = {{"same-in-both", "b"}, {"differs", "its own"}, {"locked-held", "its own"}};
    inUse.failing = {"cannot-be-written"};
    // Whether it holds these is not known: writing would replace what it may hold.
    inUse.unreadable = {"locked-held", "locked-absent"};

    FileKeychain keychain(file);
    const platform::KeychainMove move = moveFileEntriesInto(keychain, inUse);
    EXPECT_EQ(move.moved, 2);  // "same-in-both": a move an earlier start could not finish
    EXPECT_EQ(move.differing, 1);
    EXPECT_EQ(move.failed, 3);
    EXPECT_EQ(inUse.values,
              (std::map<std::string, std::string>{
                  {"only-in-file", "a"}, {"same-in-both", "b"}, {"differs", "its own"}, {"locked-held", "its own"}}));
    EXPECT_EQ(fileContent(file), (nlohmann::json{{"differs", "file's"},
                                                 {"cannot-be-written", "d"},
                                                 {"locked-held", "file's"},
                                                 {"locked-absent", "f"},
                                                 {"not-text", 5}}));

    // Once the keychain in use takes and reads them, the next start moves what stayed; what differs stays.
    inUse.failing.clear();
    inUse.unreadable.clear();
    FileKeychain again(file);
    const platform::KeychainMove next = moveFileEntriesInto(again, inUse);
    EXPECT_EQ(next.moved, 2);
    EXPECT_EQ(next.differing, 2);
    EXPECT_EQ(inUse.values.at("locked-held"), "its own");
    EXPECT_EQ(fileContent(file), (nlohmann::json{{"differs", "file's"}, {"locked-held", "file's"}, {"not-text", 5}}));
}

TEST(KeychainMove, AFileThatCannotBeRewrittenKeepsTheEntryAndTheNextStartFinishesTheMove) {
    vorntest::TempDir dir;
    const auto storage = dir.path() / "storage";
    const auto file = storage / "keychain.json";
    std::filesystem::create_directory(storage);
    vorntest::writeFile(file, R"({"fastloginpwd": "secret"})");
    KeychainInUse inUse;
    {
        FileKeychain keychain(file);
        // The storage folder goes away under the loaded file and a plain file takes its name.
        std::filesystem::rename(storage, dir.path() / "away");
        vorntest::writeFile(storage, "not a folder");
        const platform::KeychainMove move = moveFileEntriesInto(keychain, inUse);
        EXPECT_EQ(move.moved, 0);
        EXPECT_EQ(move.failed, 1);
        std::filesystem::remove(storage);
        std::filesystem::rename(dir.path() / "away", storage);
    }
    EXPECT_EQ(inUse.get("fastloginpwd"), "secret");
    EXPECT_EQ(fileContent(file), (nlohmann::json{{"fastloginpwd", "secret"}}));

    FileKeychain keychain(file);
    EXPECT_EQ(moveFileEntriesInto(keychain, inUse).moved, 1);
    EXPECT_EQ(inUse.get("fastloginpwd"), "secret");
    EXPECT_EQ(fileContent(file), nlohmann::json::object());
}

}  // namespace
