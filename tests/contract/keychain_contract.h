#pragma once
// The keychain's contract (platform/storage/keychain.h), for every backend: values by key that survive a
// relaunch, removal that does too, and one program's values kept apart from another's.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "contract/backend_name.h"
#include "platform/storage/keychain.h"

namespace contract {

// One backend's keychain across launches of the client.
class KeychainStage {
public:
    virtual ~KeychainStage() = default;
    virtual platform::Keychain& keychain() = 0;  // the running launch's
    // Drops the running launch's keychain and opens the next launch's over what it left.
    virtual platform::Keychain& relaunch() = 0;
    virtual platform::Keychain& otherProgram() = 0;  // another program's keychain (service, file)
};

struct KeychainBackend {
    std::string name;
    // Null when this session cannot have the backend, with the reason in `unavailable`.
    std::function<std::unique_ptr<KeychainStage>(std::string& unavailable)> make;
};
inline void PrintTo(const KeychainBackend& backend, std::ostream* out) { *out << backend.name; }

class KeychainContract : public ::testing::TestWithParam<KeychainBackend> {
protected:
    void SetUp() override {
        std::string unavailable;
        stage = GetParam().make(unavailable);
        if (!stage) GTEST_SKIP() << unavailable;
    }
    std::unique_ptr<KeychainStage> stage;
};

}  // namespace contract
