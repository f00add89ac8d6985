// One launch per storage directory: the lock is refused to a second holder, in this process or
// another, names the directory whatever path leads to it, can be looked at without being taken,
// goes with a killed holder, and is held by a launch from its parts to its end.
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/headless/headless_platform.h"
#include "platform/storage/storage_lock.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

using platform::StorageInUse;
using platform::StorageLock;

namespace {

// The key a refused take names; empty when the take was not refused.
std::string refusedKey(const std::filesystem::path& dir) {
    try {
        std::optional<StorageLock> lock = StorageLock::take(dir);
        EXPECT_TRUE(lock.has_value());
        return {};
    } catch (const StorageInUse& inUse) {
        EXPECT_EQ(inUse.storageDir(), dir);
        return inUse.key();
    }
}

TEST(StorageLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    vorntest::TempDir root;
    const auto dir = root.path() / "storage";
    std::optional<StorageLock> first = StorageLock::take(dir);
    ASSERT_TRUE(first);
    EXPECT_EQ(vorntest::fileMode(dir), 0700) << "made private";
    EXPECT_EQ(refusedKey(dir), first->key());

    std::optional<StorageLock> other = StorageLock::take(root.path() / "other");
    ASSERT_TRUE(other) << "another storage is not held";
    EXPECT_NE(other->key(), first->key());

    // A moved lock is still held, by its new owner only.
    std::optional<StorageLock> moved = std::move(first);
    first.reset();
    EXPECT_FALSE(refusedKey(dir).empty());
    moved.reset();
    EXPECT_TRUE(StorageLock::take(dir)) << "released";
}

TEST(StorageLock, EveryPathToTheDirectoryNamesTheSameLock) {
    vorntest::TempDir root;
    const auto dir = root.path() / "storage";
    std::optional<StorageLock> lock = StorageLock::take(dir);
    ASSERT_TRUE(lock);
    std::filesystem::create_directory_symlink(dir, root.path() / "link");
    EXPECT_EQ(refusedKey(root.path() / "link"), lock->key());
    EXPECT_EQ(refusedKey(root.path() / "link" / ".." / "storage"), lock->key());
}

TEST(StorageLock, IsHeldOnlyWhileALaunchHoldsItAndTheLookTakesNothing) {
    vorntest::TempDir root;
    const auto dir = root.path() / "storage";
    EXPECT_FALSE(StorageLock::isHeld(dir));
    EXPECT_FALSE(std::filesystem::exists(dir)) << "looking makes nothing";

    std::optional<StorageLock> lock = StorageLock::take(dir);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(StorageLock::isHeld(dir));
    EXPECT_TRUE(StorageLock::isHeld(root.path() / "." / "storage"));
    EXPECT_FALSE(refusedKey(dir).empty()) << "the look left the holder its lock";

    lock.reset();
    EXPECT_FALSE(StorageLock::isHeld(dir)) << "the file stays, the lock does not";
    EXPECT_TRUE(StorageLock::take(dir)) << "the look left no lock behind";
}

TEST(StorageLock, AKilledHolderLeavesNoLock) {
    vorntest::TempDir root;
    const auto dir = root.path() / "storage";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        std::optional<StorageLock> lock = StorageLock::take(dir);
        const char held = lock ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, '1');
    EXPECT_FALSE(refusedKey(dir).empty()) << "held by the other process";

    ::kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(StorageLock::take(dir)) << "the kernel let go with the process";
}

TEST(StorageLock, ALaunchHoldsItsStorageFromItsPartsToItsEnd) {
    vorntest::HeadlessLaunch app;
    platform::headless::HeadlessPlatform second({.storageDir = app.storageDir()});
    EXPECT_THROW(second.makeParts(), StorageInUse);
    app.terminate();
    {
        platform::LaunchContext::Parts parts = second.makeParts();
        EXPECT_THROW(app.launch(), StorageInUse) << "parts not yet launched hold it too";
    }
    app.launch();  // a relaunch over the same storage
    EXPECT_TRUE(platform::LaunchContext::exists());
}

}  // namespace
