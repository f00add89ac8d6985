// A later start's hand-over to the client running on its storage: it waits for a client that holds
// the storage but does not listen yet, gives up once the storage is let go, and hands its activation
// token to no process of another user that listens under the client's name.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>

#include "main_loop_turns.h"
#include "platform/gtk/session/running_client.h"
#include "platform/storage/storage_lock.h"
#include "support/temp_dir.h"

namespace {

using desktoptest::turnLoopUntil;
using platform::StorageInUse;
using platform::StorageLock;
using platform::gtk::bringRunningClientForward;

// A storage held as a running client holds it, and the refusal a later start gets.
struct HeldStorage {
    vorntest::TempDir root{"vorn-running"};
    std::optional<StorageLock> lock = StorageLock::take(root.path() / "storage");
    StorageInUse inUse() const { return StorageInUse(root.path() / "storage", lock ? lock->key() : ""); }
};

TEST(RunningClient, ALaterStartWaitsForAClientThatHoldsTheStorageButDoesNotListenYet) {
    HeldStorage storage;
    ASSERT_TRUE(storage.lock);
    std::string error;
    auto handedOver = std::async(std::launch::async, [&, inUse = storage.inUse()] {
        return bringRunningClientForward(inUse, "token-7", &error);
    });
    // The client opens its keychain before it listens, which may wait on the desktop or the player.
    ASSERT_EQ(handedOver.wait_for(std::chrono::seconds(6)), std::future_status::timeout) << "gave up on it";

    std::optional<std::string> heard;
    platform::gtk::RunningClientListener listener(storage.lock->key(),
                                                  [&](const std::string& token) { heard = token; });
    EXPECT_TRUE(handedOver.get()) << error;
    EXPECT_TRUE(turnLoopUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(heard, "token-7");
}

TEST(RunningClient, ALaterStartGivesUpOnceTheStorageIsLetGoWithoutAnAnswer) {
    HeldStorage storage;
    ASSERT_TRUE(storage.lock);
    std::string error;
    auto handedOver = std::async(std::launch::async, [&, inUse = storage.inUse()] {
        return bringRunningClientForward(inUse, "token-8", &error);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    storage.lock.reset();  // the client ended while starting
    ASSERT_EQ(handedOver.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "still waits";
    EXPECT_FALSE(handedOver.get());
    EXPECT_NE(error.find("ended"), std::string::npos) << error;
}

// The client's name in the abstract namespace, which any local user may take first.
constexpr const char* kRunningClientName = "vorn-tarnu/running-client/";

TEST(RunningClient, ALaterStartHandsNothingToAProcessOfAnotherUserUnderTheClientsName) {
    if (::geteuid() != 0) GTEST_SKIP() << "a process of another user needs root to make";
    HeldStorage storage;
    ASSERT_TRUE(storage.lock);
    const std::string name = kRunningClientName + storage.lock->key();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(name.size() + 1, sizeof(address.sun_path));
    std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
    const auto addressSize = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());

    int ready[2], heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        // Listens as nobody, then tells how many bytes the one start that connects sent.
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 ||
            ::bind(listening, reinterpret_cast<const sockaddr*>(&address), addressSize) != 0 ||
            ::listen(listening, 1) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "1", 1);
        const int connection = ::accept(listening, nullptr, nullptr);
        char buffer[256];
        ssize_t total = 0;
        for (ssize_t n; connection >= 0 && (n = ::read(connection, buffer, sizeof buffer)) > 0;) total += n;
        const char got = total > 0 ? 'y' : 'n';
        (void)!::write(heard[1], &got, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(heard[1]);
    char listening = 0;
    const bool listens = ::read(ready[0], &listening, 1) == 1;
    if (listens) {
        std::string error;
        EXPECT_FALSE(bringRunningClientForward(storage.inUse(), "token-for-no-one", &error));
        EXPECT_NE(error.find("another user"), std::string::npos) << error;
        pollfd answer{heard[0], POLLIN, 0};
        char got = 0;
        EXPECT_TRUE(::poll(&answer, 1, 5000) == 1 && ::read(heard[0], &got, 1) == 1) << "it was not connected to";
        EXPECT_EQ(got, 'n') << "the token went to the other user's process";
    }
    ::close(ready[0]);
    ::close(heard[0]);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ASSERT_TRUE(listens) << "the other user's process could not listen";
}

}  // namespace
