// One client per storage: the program started a second time on the storage of a running client
// brings the running one's window forward and exits, having changed nothing in the storage. The
// first client is stopped (with the engine's processes it started) while the second runs, so that
// any change in the storage can only be the second's.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "desktop_stage.h"
#include "platform/gtk/session/gtk_platform.h"
#include "platform/launch/launch_context.h"
#include "platform/store/payment_queue.h"
#include "support/files.h"
#include "support/temp_dir.h"

extern char** environ;

#ifdef VORN_CLIENT_PROGRAM
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The client program as a process of its own, leader of a process group of its own (the engine's
// processes it starts join the group), its output in a file. The program's own settings: it talks to
// the demo profile's hosts, which need not answer here.
class ClientProcess {
public:
    ClientProcess(const std::vector<std::string>& arguments, const fs::path& output, const fs::path& runtimeDir)
        : output_(output) {
        std::vector<std::string> argv = {VORN_CLIENT_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // No session bus: the machine's keyring stays out of it. Start marks tell when the window is up.
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            if (!entry.starts_with("DBUS_SESSION_BUS_ADDRESS=") && !entry.starts_with("XDG_RUNTIME_DIR=") &&
                !entry.starts_with("VORN_START_MARKS="))
                environment.push_back(entry);
        }
        environment.push_back("XDG_RUNTIME_DIR=" + runtimeDir.string());
        environment.push_back("VORN_START_MARKS=1");

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const std::vector<char*> args = pointers(argv);
        const std::vector<char*> envp = pointers(environment);
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, &attributes, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_GT(pid_, 0) << "the client did not start";
    }
    ~ClientProcess() {
        if (pid_ <= 0 || status_) return;
        signal(SIGKILL);
        waitForExit(30);
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // To the whole group: the client and the engine's processes.
    void signal(int number) const {
        if (pid_ > 0) ::kill(-pid_, number);
    }
    // The exit status once the client has ended; nullopt while it still runs after `seconds`, or
    // when a signal ended it.
    std::optional<int> waitForExit(double seconds) {
        const auto giveUpAt = Clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0 && !ended()) {
            if (Clock::now() >= giveUpAt) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
        return WEXITSTATUS(*status_);
    }
    bool ended() {
        int status = 0;
        if (!status_ && pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
    }
    bool waitForOutput(const std::string& text, double seconds) const {
        const auto giveUpAt = Clock::now() + std::chrono::duration<double>(seconds);
        while (output().find(text) == std::string::npos) {
            if (Clock::now() >= giveUpAt) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    std::string output() const { return vorntest::readFile(output_); }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    fs::path output_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Every entry of `dir` and `dir` itself, with what a change would alter: kind and mode, size,
// modification time and, for a file, its content.
std::map<std::string, std::string> storageState(const fs::path& dir) {
    std::map<std::string, std::string> state;
    auto note = [&](const fs::path& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return;
        std::string entry = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode)) entry += "\n" + vorntest::readFile(path);
        state[fs::relative(path, dir).string()] = entry;
    };
    note(dir);
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        note(it->path());
    return state;
}

std::vector<std::string> changedEntries(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, entry] : before)
        if (auto found = after.find(path); found == after.end() || found->second != entry) changed.push_back(path);
    for (const auto& [path, entry] : after)
        if (!before.contains(path)) changed.push_back(path);
    return changed;
}

const nlohmann::json kStoredLogin = {{"sns_uid", "1001"}, {"sns_user", "player01"}, {"sns_auth", "a+b/c="}};

class ClientOnePerStorageTest : public desktoptest::DesktopStage {
protected:
    // The login and an unreported purchase, as a first client keeps them.
    void storeLoginAndPurchase() {
        {
            platform::LaunchContext earlier(platform::gtk::makeDesktopParts(desktopOptions()));
            for (const auto& [key, value] : kStoredLogin.items()) earlier.userDefaults().set(key, value);
            ASSERT_TRUE(earlier.userDefaults().synchronize());
        }
        vorntest::writeFile(storageDir() / platform::PaymentQueue::kTransactionsFile,
                            R"({"nextNumber": 2, "transactions": [{"identifier": "1000000000000001",
                                "productIdentifier": "gems60", "state": "purchased", "quantity": 1,
                                "applicationUsername": null}]})");
    }
    // A private runtime folder for the clients: no session bus socket in it.
    fs::path runtimeDir() {
        const fs::path dir = tempDir() / "runtime";
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all);
        return dir;
    }
    platform::RunLoop& runLoop() override { throw std::logic_error("the clients run in processes of their own"); }
};

TEST_F(ClientOnePerStorageTest, ASecondStartBringsTheFirstForwardAndChangesNothing) {
    storeLoginAndPurchase();
    const std::vector<std::string> onStorage = {"--storage", storageDir().string()};
    ClientProcess first(onStorage, tempDir() / "first.log", runtimeDir());
    ASSERT_TRUE(first.waitForOutput("start-mark presented", 60)) << first.output();

    first.signal(SIGSTOP);  // from here on nothing of the first client moves
    const auto before = storageState(storageDir());
    ASSERT_TRUE(before.contains("defaults.json") && before.contains(platform::PaymentQueue::kTransactionsFile));
    {
        ClientProcess second(onStorage, tempDir() / "second.log", runtimeDir());
        EXPECT_EQ(second.waitForExit(60), 0) << second.output();
        EXPECT_NE(second.output().find("already runs on " + storageDir().string()), std::string::npos)
            << second.output();
    }
    EXPECT_EQ(changedEntries(before, storageState(storageDir())), std::vector<std::string>{});

    first.signal(SIGCONT);
    EXPECT_TRUE(first.waitForOutput("another start on this storage: the window is brought forward", 30))
        << first.output();

    // A start that was to leave once the page had loaded hands over too, and says by its status that
    // it did not do what it was asked.
    std::vector<std::string> leavingAfterLoad = onStorage;
    leavingAfterLoad.push_back("--exit-after-load");
    ClientProcess third(leavingAfterLoad, tempDir() / "third.log", runtimeDir());
    EXPECT_EQ(third.waitForExit(60), 1) << third.output();

    first.signal(SIGTERM);
    first.waitForExit(30);
    // The next launch, now that the first has gone, finds the first's login.
    platform::LaunchContext next(platform::gtk::makeDesktopParts(desktopOptions()));
    EXPECT_EQ(next.userDefaults().string("sns_auth"), kStoredLogin["sns_auth"]);
}

// A double start from the menu: two starts at once on a storage neither has made yet. One runs, the
// other hands over to it, whichever wins the storage and however far the winner has got.
TEST_F(ClientOnePerStorageTest, TwoStartsAtOnceLeaveOneClientRunning) {
    constexpr int kRuns = 5;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::vector<std::string> onStorage = {"--storage",
                                                    (tempDir() / ("storage-" + std::to_string(run))).string()};
        ClientProcess a(onStorage, tempDir() / ("a-" + std::to_string(run) + ".log"), runtimeDir());
        ClientProcess b(onStorage, tempDir() / ("b-" + std::to_string(run) + ".log"), runtimeDir());
        const auto giveUpAt = Clock::now() + std::chrono::seconds(60);
        while (!a.ended() && !b.ended() && Clock::now() < giveUpAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(a.ended(), b.ended()) << a.output() << b.output();
        ClientProcess& handedOver = a.ended() ? a : b;
        ClientProcess& running = a.ended() ? b : a;
        EXPECT_EQ(handedOver.waitForExit(0), 0) << handedOver.output();
        EXPECT_NE(handedOver.output().find("its window was brought forward"), std::string::npos) << handedOver.output();
        EXPECT_TRUE(running.waitForOutput("another start on this storage: the window is brought forward", 60))
            << running.output();
        EXPECT_FALSE(running.ended());
        running.signal(SIGTERM);
        running.waitForExit(30);
    }
}

}  // namespace
#endif  // VORN_CLIENT_PROGRAM
