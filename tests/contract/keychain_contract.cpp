// The keychain's contract, run for each backend that instantiates KeychainContract.
#include "contract/keychain_contract.h"

namespace contract {
namespace {

TEST_P(KeychainContract, ValuesSurviveARelaunch) {
    // Held by pointer because relaunch drops this keychain and returns another, which the same
    // name must then point to.
    platform::Keychain* keychain = &stage->keychain();
    EXPECT_TRUE(keychain->set("fastloginusername", "玩家01"));
    EXPECT_TRUE(keychain->set("fastloginpwd", "first"));
    // A second set on one key must succeed and replace the value; quotes, non-ASCII text and a
    // newline must come back exactly.
    EXPECT_TRUE(keychain->set("fastloginpwd", "p@ss \"中\"\n"));  // replaced
    EXPECT_TRUE(keychain->set("vnlogintype", "1"));
    EXPECT_TRUE(keychain->set("vnlogintype", "2"));
    EXPECT_EQ(keychain->get("fastloginpwd"), "p@ss \"中\"\n");
    keychain = &stage->relaunch();
    EXPECT_EQ(keychain->get("fastloginusername"), "玩家01");
    EXPECT_EQ(keychain->get("fastloginpwd"), "p@ss \"中\"\n");
    EXPECT_EQ(keychain->get("vnlogintype"), "2");
    // A key never set reads as an empty optional.
    EXPECT_FALSE(keychain->get("missing"));
}

TEST_P(KeychainContract, RemovalSurvivesARelaunchAndRemovingAnAbsentKeySucceeds) {
    platform::Keychain* keychain = &stage->keychain();
    keychain->set("fastloginpwd", "secret");
    keychain->set("vnlogintype", "1");
    EXPECT_TRUE(keychain->remove("fastloginpwd"));
    // Removing a key that was never set still reports success.
    EXPECT_TRUE(keychain->remove("never-set"));
    EXPECT_FALSE(keychain->get("fastloginpwd"));
    keychain = &stage->relaunch();
    EXPECT_FALSE(keychain->get("fastloginpwd"));
    // Removing one key leaves the others, across a relaunch too.
    EXPECT_EQ(keychain->get("vnlogintype"), "1");
}

TEST_P(KeychainContract, AnotherProgramsValuesAreKeptApart) {
    platform::Keychain& mine = stage->keychain();
    // Same key names in both, so a shared store would show up as one value overwriting the other.
    platform::Keychain& theirs = stage->otherProgram();
    EXPECT_TRUE(mine.set("fastloginpwd", "mine"));
    EXPECT_TRUE(theirs.set("fastloginpwd", "not mine"));
    EXPECT_EQ(mine.get("fastloginpwd"), "mine");
    EXPECT_TRUE(mine.remove("fastloginpwd"));
    EXPECT_FALSE(mine.get("fastloginpwd"));
    // Removing the key from this program's keychain leaves the other program's value.
    EXPECT_EQ(theirs.get("fastloginpwd"), "not mine");
}

}  // namespace
}  // namespace contract
