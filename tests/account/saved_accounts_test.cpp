// The saved accounts ("dicUsers"), the keychain values and the login type: what is kept, what is
// refused, and what survives a relaunch.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/launch/launch_context.h"
#include "support/client_launch.h"

namespace {

using vorntest::ClientLaunch;

// Reads the key straight from user defaults, so a test can tell what was written from what only
// sits in historyUsers; nullopt means nothing is stored under the key.
std::optional<nlohmann::json> storedAccounts(ClientLaunch& client) {
    return client.context().userDefaults().object("dicUsers");
}

TEST(SavedAccounts, FirstStartHasNoneAndSavesSurviveARelaunch) {
    ClientLaunch client;
    client.start();
    // A first start with nothing stored gives an empty object, not null.
    EXPECT_EQ(client.tarnu().historyUsers, nlohmann::json::object());

    client.tarnu().saveHistoryUserInfo("alice", "11111111111111111111111111111111");
    client.tarnu().saveHistoryUserInfo("Bob Smith", "22222222222222222222222222222222");
    // The same name again (a changed password): one account, the later hash.
    client.tarnu().saveHistoryUserInfo("alice", "33333333333333333333333333333333");

    // No explicit synchronisation in between: a crash now loses nothing.
    client.relaunch();
    // Two entries, not three: the repeated "alice" replaced its hash instead of adding a key, and
    // the relaunch read both back.
    const nlohmann::json expected = {{"alice", "33333333333333333333333333333333"},
                                     {"Bob Smith", "22222222222222222222222222222222"}};
    EXPECT_EQ(client.tarnu().historyUsers, expected);
    // Checked in storage too, so the relaunched copy is shown to come from what was written.
    EXPECT_EQ(storedAccounts(client), expected);
}

TEST(SavedAccounts, EmptyNameOrHashAddsNothingButStillWritesTheDictionary) {
    struct Case {
        std::optional<std::string> name, hash;
    };
    // Each case has a name or hash that is empty, whitespace only, absent or the text "(null)",
    // and each must leave the accounts unchanged.
    const Case cases[] = {
        {"(null)", "h"},
        {"", "h"},
        {std::nullopt, "h"},
        {" \n", "h"},
        {"carol", ""},
        {"carol", " "},
        {"carol", std::nullopt},
        {"carol", "(null)"},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh launch per case, so no earlier case's write can leave a stored value behind.
        ClientLaunch client;
        client.start();
        // The ASSERT below confirms this entry is not yet stored, so finding it in storage
        // afterwards can only come from the refused save.
        client.tarnu().historyUsers["dave"] = "44444444444444444444444444444444";  // in memory only so far
        ASSERT_EQ(storedAccounts(client), std::nullopt);

        // Though it adds nothing, the save still writes the whole in-memory dictionary, dave
        // included.
        client.tarnu().saveHistoryUserInfo(c.name, c.hash);
        const nlohmann::json expected = {{"dave", "44444444444444444444444444444444"}};
        EXPECT_EQ(client.tarnu().historyUsers, expected)
            << c.name.value_or("<none>") << "/" << c.hash.value_or("<none>");
        EXPECT_EQ(storedAccounts(client), expected) << c.name.value_or("<none>") << "/" << c.hash.value_or("<none>");
    }
}

TEST(SavedAccounts, DeletingTheLastLeavesAnEmptyDictionary) {
    ClientLaunch client;
    client.start();
    client.tarnu().saveHistoryUserInfo("erin", "55555555555555555555555555555555");
    // The drop-down's delete: remove the name, then save with two empty texts.
    client.tarnu().historyUsers.erase("erin");
    // Two empty texts add nothing, so this call only writes the dictionary that no longer holds
    // erin.
    client.tarnu().saveHistoryUserInfo("", "");
    client.relaunch();
    // The key holds an empty object rather than being absent; a nullopt here would fail the
    // comparison.
    EXPECT_EQ(storedAccounts(client), nlohmann::json::object());
    EXPECT_EQ(client.tarnu().historyUsers, nlohmann::json::object());
}

TEST(SavedAccounts, StoredValueThatIsNoDictionaryCountsAsNone) {
    // A text, an array and a number stored under the key are each read as no accounts at start.
    for (const nlohmann::json& stored :
         {nlohmann::json("alice"), nlohmann::json::array({"alice", "h"}), nlohmann::json(7)}) {
        ClientLaunch client;
        // Written before start so the launch reads it.
        client.context().userDefaults().set("dicUsers", stored);
        client.start();
        EXPECT_EQ(client.tarnu().historyUsers, nlohmann::json::object()) << stored;

        client.tarnu().saveHistoryUserInfo("frank", "66666666666666666666666666666666");
        // The save replaces the stored non-dictionary with a dictionary holding only the new
        // account.
        EXPECT_EQ(storedAccounts(client), nlohmann::json({{"frank", "66666666666666666666666666666666"}})) << stored;
    }
}

TEST(SavedAccounts, EntriesThatAreNoTextAreNoAccounts) {
    ClientLaunch client;
    // Only entries whose value is a string become accounts: the number and the nested object are
    // dropped, and "gina" is kept.
    client.context().userDefaults().set(
        "dicUsers", {{"gina", "77777777777777777777777777777777"}, {"broken", 12}, {"nested", {{"a", "b"}}}});
    client.start();
    EXPECT_EQ(client.tarnu().historyUsers, nlohmann::json({{"gina", "77777777777777777777777777777777"}}));
}

TEST(LoginType, IsKeptInTheKeychainAcrossLaunches) {
    ClientLaunch client;
    client.start();
    // Before any setLogintype the key is absent, not an empty text.
    EXPECT_EQ(client.tarnu().getKeyChainVaule("vnlogintype"), std::nullopt);

    client.tarnu().setLogintype(1);
    client.tarnu().setLogintype(2);
    client.relaunch();
    // The later call wins, survives the relaunch, and reads back as decimal text.
    EXPECT_EQ(client.tarnu().getKeyChainVaule("vnlogintype"), "2");

    // A negative type is kept as decimal text with its sign, checked in the keychain itself rather
    // than through tarnu.
    client.tarnu().setLogintype(-3);
    EXPECT_EQ(client.context().keychain().get("vnlogintype"), "-3");
}

TEST(KeychainValues, WriteReplacesAndNoValueLeavesTheEarlierOne) {
    ClientLaunch client;
    client.start();
    tarnuVc& tarnu = client.tarnu();
    tarnu.setKeyChainVaule("guest1", "fastloginusername");
    tarnu.setKeyChainVaule("guest2", "fastloginusername");
    // The value comes first and the key second; an absent value leaves "guest2" in place instead
    // of removing the key.
    tarnu.setKeyChainVaule(std::nullopt, "fastloginusername");
    EXPECT_EQ(tarnu.getKeyChainVaule("fastloginusername"), "guest2");
    EXPECT_EQ(tarnu.getKeyChainVaule("fastloginpwd"), std::nullopt);
}

}  // namespace
