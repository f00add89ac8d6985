#pragma once
// Small secret values by key that outlive the application's own data.
#include <optional>
#include <string>

namespace platform {

class Keychain {
public:
    virtual ~Keychain() = default;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;
};

}  // namespace platform
