#pragma once
// A keychain kept in one private JSON file (0600 in a 0700 directory, written atomically): the
// desktop's fallback when no Secret Service answers, and the headless backend's keychain, so that
// values survive a relaunch as they do on the phone.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/keychain.h"

namespace platform {

class FileKeychain : public Keychain {
public:
    // Loads `file` when it exists; a damaged file is moved aside (one log line) and the keychain
    // starts empty. Entries whose value is not a string answer no get() but are kept in the file
    // (one log line each; the file is copied aside once before it is rewritten).
    explicit FileKeychain(std::filesystem::path file);

    std::optional<std::string> get(const std::string& key) override;
    // False when the value could not be saved; the keychain then keeps its previous value.
    bool set(const std::string& key, const std::string& value) override;
    // True when the key is absent afterwards (also when it was absent before).
    bool remove(const std::string& key) override;

    // The keys get() answers: those whose value is text.
    std::vector<std::string> keys();

    const std::filesystem::path& file() const { return file_; }

private:
    std::mutex mutex_;
    std::filesystem::path file_;
    bool writable_ = true;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace platform
