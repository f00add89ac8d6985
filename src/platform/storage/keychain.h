#pragma once
// Small secret values by key that outlive the application's own data.
#include <optional>
#include <string>
#include <utility>

namespace platform {

// What a keychain answers for one key, telling a key it does not hold from one it could not read.
struct KeychainLookup {
    enum class Status { found, absent, unreadable };
    Status status = Status::absent;
    std::string value;  // when found
};

class Keychain {
public:
    virtual ~Keychain() = default;
    // No value both when the key is absent and when it could not be read.
    virtual std::optional<std::string> get(const std::string& key) = 0;
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;

    // `unreadable` when the keychain cannot tell whether it holds the key: a lookup that failed, an
    // item a locked store keeps. A keychain whose reads can fail overrides this; one whose reads
    // cannot answers from get().
    virtual KeychainLookup lookup(const std::string& key) {
        std::optional<std::string> value = get(key);
        if (!value) return {};
        return {KeychainLookup::Status::found, std::move(*value)};
    }
};

}  // namespace platform
