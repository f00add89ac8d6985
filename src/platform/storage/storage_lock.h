#pragma once
// One launch per storage directory, as the phone runs one instance of an app: a launch holds an
// advisory lock on a file in its storage directory from before anything reads its stores until it
// ends. The kernel drops the lock with the last descriptor of the file, so a crashed client never
// leaves it held; a second holder in the same process is refused as one in another process is.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// Where a launch's parts are made while another launch holds their storage directory. Nothing
// was read or written then.
class StorageInUse : public std::runtime_error {
public:
    StorageInUse(std::filesystem::path storageDir, std::string key);
    const std::filesystem::path& storageDir() const { return storageDir_; }
    // The held lock's key (StorageLock::key()), by which the running launch may be reached.
    const std::string& key() const { return key_; }

private:
    std::filesystem::path storageDir_;
    std::string key_;
};

class StorageLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    // Takes the lock of `storageDir` (made 0700 when missing) without waiting. Throws StorageInUse
    // when another launch holds it. nullopt, with `error`, when no lock can be had at all: the
    // directory or the file cannot be made, or the file system keeps no locks.
    static std::optional<StorageLock> take(const std::filesystem::path& storageDir, std::string* error = nullptr);

    // Whether a launch holds the lock of `storageDir` now, found without waiting and without making
    // the directory or the file. The look takes a shared lock for an instant, in which a take() of
    // another start is refused.
    static bool isHeld(const std::filesystem::path& storageDir);

    StorageLock(StorageLock&& other) noexcept;
    StorageLock& operator=(StorageLock&& other) noexcept;
    ~StorageLock();  // releases the lock; the file stays for the next launch

    // Names the lock file by its device and inode, so every path that leads to the directory
    // (a symbolic link, a relative path) gives the same key.
    const std::string& key() const { return key_; }

private:
    StorageLock(int fd, std::string key) : fd_(fd), key_(std::move(key)) {}

    int fd_ = -1;
    std::string key_;
};

}  // namespace platform
