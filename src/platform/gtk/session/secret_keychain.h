#pragma once
// The desktop keychain: the Secret Service (libsecret) when one answers on the session bus, else a
// private file. Which one is chosen once, at start-up, and told in one log line; a start with the
// Secret Service takes in what starts without it kept in the file, so the client sees one keychain.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/keychain.h"

namespace platform::gtk {

class SecretKeychain : public Keychain {
public:
    // Items carry `service`, so that test runs and the client never share values.
    explicit SecretKeychain(std::string service);
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    // `unreadable` also when an item of the key is there but stays locked (its unlock prompt was
    // dismissed): libsecret's lookup then answers no value and no error, as for an absent key.
    KeychainLookup lookup(const std::string& key) override;

private:
    std::string service_;
};

// True when a Secret Service owns its bus name now (asks the bus, waits at most about a second).
bool secretServiceAnswers();

// SecretKeychain for `service` when the Secret Service answers, with the entries of `fallbackFile`
// it lacks moved into it (platform/storage/keychain_move.h); else a FileKeychain at `fallbackFile`.
std::unique_ptr<Keychain> openDesktopKeychain(const std::string& service, const std::filesystem::path& fallbackFile);

}  // namespace platform::gtk
