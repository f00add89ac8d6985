// One keychain across desktop starts, whether or not a start finds the Secret Service: what a start
// without it kept in the private file is in the Secret Service at the next start that has it, and
// a start with only the file says that the Secret Service's values are not read. Each start is a
// process of its own over the same storage, with a session bus and Secret Service of the test's own.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "private_session_bus.h"
#include "start_in_own_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using desktoptest::EnvironmentChanges;
using desktoptest::PrivateSessionBus;
using desktoptest::startInOwnProcess;
using desktoptest::StartRun;

constexpr const char* kNotReadLine = "what the Secret Service holds is not read at this start";

class KeychainAcrossStarts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.error().empty()) GTEST_SKIP() << bus.error();
    }

    StartRun start(const std::vector<std::string>& commands, const EnvironmentChanges& environment) {
        StartRun run = startInOwnProcess(storage, commands, environment);
        EXPECT_TRUE(run.exitedCleanly) << run.log;
        return run;
    }
    StartRun startOnTheBus(const std::vector<std::string>& commands) {
        return start(commands, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    }
    StartRun startWithoutABus(const std::vector<std::string>& commands) {
        return start(commands, {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}});
    }
    nlohmann::json fileKeychain() const {
        return nlohmann::json::parse(vorntest::readFile(storage / "keychain.json"), nullptr, false);
    }

    vorntest::TempDir home{"vorn-keychain"};
    std::filesystem::path storage = home.path() / "storage";
    PrivateSessionBus bus{home.path() / "session"};
};

TEST_F(KeychainAcrossStarts, AGuestAccountSavedWithoutTheSecretServiceIsFoundAtTheNextStartWithIt) {
    // A bus without a Secret Service: the guest account goes into the private file.
    StartRun withoutService = startOnTheBus(
        {"set", "fastloginusername", "guest01", "set", "fastloginpwd", "pw \"1\"", "set", "vnlogintype", "3"});
    EXPECT_EQ(withoutService.answers,
              (std::vector<std::string>{"fastloginusername set", "fastloginpwd set", "vnlogintype set"}));
    EXPECT_NE(withoutService.log.find(std::string("no Secret Service answers; using a private file (") + kNotReadLine),
              std::string::npos)
        << withoutService.log;
    EXPECT_EQ(fileKeychain().value("fastloginusername", ""), "guest01");

    ASSERT_TRUE(bus.startSecretService()) << bus.error();
    StartRun withService = startOnTheBus({"get", "fastloginusername", "get", "fastloginpwd", "get", "vnlogintype"});
    EXPECT_EQ(withService.answers,
              (std::vector<std::string>{"fastloginusername=guest01", "fastloginpwd=pw \"1\"", "vnlogintype=3"}));
    EXPECT_EQ(fileKeychain(), nlohmann::json::object()) << "the file still holds what moved";
    EXPECT_NE(withService.log.find("entries moved from the private file into the Secret Service: 3"), std::string::npos)
        << withService.log;
    EXPECT_EQ(withService.log.find("pw \"1\""), std::string::npos) << "a secret in the log";

    // Still there at the start after, from the Secret Service alone.
    EXPECT_EQ(startOnTheBus({"get", "fastloginusername"}).answers,
              (std::vector<std::string>{"fastloginusername=guest01"}));
}

TEST_F(KeychainAcrossStarts, WhereBothHoldAKeyTheSecretServiceKeepsItsOwnAndTheFileKeepsItsForStartsWithoutIt) {
    ASSERT_TRUE(bus.startSecretService()) << bus.error();
    startOnTheBus({"set", "fastloginusername", "guest01", "set", "vnlogintype", "3"});

    // A start with no session bus at all: the file alone, which misses the account; a new guest is made.
    StartRun fileOnly = startWithoutABus({"get", "fastloginusername", "set", "fastloginusername", "guest02"});
    EXPECT_EQ(fileOnly.answers, (std::vector<std::string>{"fastloginusername absent", "fastloginusername set"}));
    EXPECT_NE(fileOnly.log.find(std::string("no session bus; using a private file (") + kNotReadLine),
              std::string::npos)
        << fileOnly.log;

    StartRun withService = startOnTheBus({"get", "fastloginusername", "get", "vnlogintype"});
    EXPECT_EQ(withService.answers, (std::vector<std::string>{"fastloginusername=guest01", "vnlogintype=3"}));
    EXPECT_EQ(fileKeychain(), (nlohmann::json{{"fastloginusername", "guest02"}}));
    EXPECT_NE(withService.log.find("entries the private file and the Secret Service hold differently: 1"),
              std::string::npos)
        << withService.log;

    EXPECT_EQ(startWithoutABus({"get", "fastloginusername"}).answers,
              (std::vector<std::string>{"fastloginusername=guest02"}));
}

}  // namespace
