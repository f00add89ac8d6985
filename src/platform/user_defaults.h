#pragma once
// Typed key-value store of the player's state, persisted as one private JSON file.
// As on the phone, a value set or removed survives a relaunch or a crash without an explicit
// synchronize(): every change is written through at once (one small atomic write).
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

    const std::filesystem::path& file() const { return file_; }

private:
    bool writeLocked();

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool writable_ = true;
    nlohmann::json stored_ = nlohmann::json::object();
    nlohmann::json registered_ = nlohmann::json::object();
};

}  // namespace platform
