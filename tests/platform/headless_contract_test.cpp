// The headless backends under the contract suites of tests/contract: the run loop, the launch's
// keychain, and reachability played through the launch's controls.
#include <memory>
#include <string>

#include "contract/keychain_contract.h"
#include "contract/reachability_contract.h"
#include "contract/run_loop_contract.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/storage/file_keychain.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

namespace {

using contract::KeychainContract;
using contract::ReachabilityContract;
using contract::RunLoopContract;
using platform::headless::HeadlessRunLoop;

// The virtual clock moves a millisecond at a time until `done`.
bool advanceUntil(platform::RunLoop& loop, const std::function<bool()>& done, double seconds) {
    auto& headless = static_cast<HeadlessRunLoop&>(loop);
    constexpr double kStep = 0.001;
    for (double moved = 0; !done() && moved < seconds; moved += kStep) headless.advance(kStep);
    return done();
}

INSTANTIATE_TEST_SUITE_P(Headless, RunLoopContract,
                         ::testing::Values(contract::RunLoopBackend{"HeadlessRunLoop",
                                                                    [] { return std::make_unique<HeadlessRunLoop>(); },
                                                                    advanceUntil, true}),
                         contract::BackendName());

// The keychain of a launch, over the storage that the next launch finds. Another program's is a
// keychain file of its own (one launch runs at a time).
class LaunchKeychain : public contract::KeychainStage {
public:
    platform::Keychain& keychain() override { return launch_.context().keychain(); }
    platform::Keychain& relaunch() override {
        launch_.relaunch();
        return launch_.context().keychain();
    }
    platform::Keychain& otherProgram() override { return other_; }

private:
    vorntest::HeadlessLaunch launch_;
    vorntest::TempDir otherDir_;
    platform::FileKeychain other_{otherDir_.path() / "keychain.json"};
};

INSTANTIATE_TEST_SUITE_P(Headless, KeychainContract,
                         ::testing::Values(contract::KeychainBackend{
                             "LaunchKeychain", [](std::string&) { return std::make_unique<LaunchKeychain>(); }}),
                         contract::BackendName());

// Monitors of a launch; the test fires changes through the launch's controls.
class LaunchReachability : public contract::ReachabilityStage {
public:
    platform::RunLoop& loop() override { return launch_.runLoop(); }
    std::unique_ptr<platform::Reachability> monitor(const std::string& host) override {
        return launch_.context().makeReachability(host);
    }
    void change(const std::string& host) override { launch_.controls().fireReachabilityChange(host); }
    void settle() override { launch_.runLoop().drain(); }

private:
    vorntest::HeadlessLaunch launch_;
};

INSTANTIATE_TEST_SUITE_P(Headless, ReachabilityContract,
                         ::testing::Values(contract::ReachabilityBackend{
                             "LaunchReachability", [] { return std::make_unique<LaunchReachability>(); }, true, true}),
                         contract::BackendName());

}  // namespace
