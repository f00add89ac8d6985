#pragma once
// Typed key-value store of the player's state, persisted as one private JSON file.
// As on the phone, a value set or removed survives a relaunch or a crash without an explicit
// synchronize(): every change is written through at once (one small atomic write). Changes that
// belong together (a whole login, a whole logout) go in a Batch: they are one write, so a crash
// leaves all of them or none.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class UserDefaults {
public:
    // Loads `file` when it exists. A file that cannot be read as a JSON object is moved aside
    // (one log line) and the store starts empty; it is never silently overwritten.
    explicit UserDefaults(std::filesystem::path file);

    // The stored value, else the registered default, else nullopt.
    std::optional<nlohmann::json> object(const std::string& key) const;
    // The value when it is a string; nullopt otherwise.
    std::optional<std::string> string(const std::string& key) const;

    // A null value removes the key, as setting nil does on the phone.
    void set(const std::string& key, nlohmann::json value);
    void remove(const std::string& key);

    // Defaults that answer reads but are never written to disk.
    void registerDefaults(const nlohmann::json& defaults);

    // Writes the stored values atomically (temp file, fsync, rename; 0600 in a 0700 directory).
    // False when the write failed, or when an unreadable file could not be moved aside (the store
    // then never writes, so that file is not overwritten).
    bool synchronize();

    // Stored values over the registered defaults.
    nlohmann::json dictionaryRepresentation() const;

    // While a batch is open, changes (and synchronize()) are kept in memory, and reads see them;
    // the outermost batch writes them all in one atomic write when it closes. Batches nest.
    class Batch {
    public:
        explicit Batch(UserDefaults& defaults);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefaults& defaults_;
    };

    // For a reader of a stored value that could not read all of it: keeps a copy of the file aside
    // before it is rewritten (once per distinct damage; one log line). See copyAsideOnce.
    void copyFileAside(const nlohmann::json& unreadableParts);

    // How many times the file was written since the store was made.
    std::size_t writeCount() const;

    const std::filesystem::path& file() const { return file_; }

private:
    // Writes now, or at the end of the open batch.
    bool writeLocked();
    bool writeNowLocked();

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool writable_ = true;
    int openBatches_ = 0;
    bool batchChanged_ = false;
    std::size_t writeCount_ = 0;
    nlohmann::json stored_ = nlohmann::json::object();
    nlohmann::json registered_ = nlohmann::json::object();
};

}  // namespace platform
