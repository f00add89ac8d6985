#include "platform/storage/storage_lock.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/atomic_file.h"

namespace platform {

namespace {

void setLockError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

std::string lockKeyOf(const struct stat& st) {
    std::ostringstream key;
    key << std::hex << static_cast<unsigned long long>(st.st_dev) << '-' << static_cast<unsigned long long>(st.st_ino);
    return key.str();
}

}  // namespace

StorageInUse::StorageInUse(std::filesystem::path storageDir, std::string key)
    : std::runtime_error("another launch runs on the storage directory " + storageDir.string()),
      storageDir_(std::move(storageDir)),
      key_(std::move(key)) {}

std::optional<StorageLock> StorageLock::take(const std::filesystem::path& storageDir, std::string* error) {
    if (!makePrivateDirectories(storageDir, error)) return std::nullopt;
    // Read-only: the lock is all this descriptor is for, and a waiting start must change nothing.
    const std::filesystem::path file = storageDir / kFileName;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        setLockError(error, "cannot open " + file.string(), errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setLockError(error, "cannot read " + file.string(), errno);
        ::close(fd);
        return std::nullopt;
    }
    // flock, not fcntl: its lock belongs to this open file, so a second open in the same process
    // is refused too, and closing another descriptor of the file does not drop it.
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw StorageInUse(storageDir, lockKeyOf(st));
        setLockError(error, "cannot lock " + file.string(), err);
        return std::nullopt;
    }
    return StorageLock(fd, lockKeyOf(st));
}

bool StorageLock::isHeld(const std::filesystem::path& storageDir) {
    const int fd = ::open((storageDir / kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // no lock file: no launch has held this storage
    // Shared: two looks at once do not take each other for the holder.
    int locked;
    do locked = ::flock(fd, LOCK_SH | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    const bool held = locked != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // lets go of the shared lock
    return held;
}

StorageLock::StorageLock(StorageLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), key_(std::move(other.key_)) {}

StorageLock& StorageLock::operator=(StorageLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        key_ = std::move(other.key_);
    }
    return *this;
}

StorageLock::~StorageLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
