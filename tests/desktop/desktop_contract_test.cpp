// The desktop backends under the contract suites of tests/contract: the GLib run loop, the Secret
// Service keychain and the keychain a desktop launch picks, and reachability from GIO.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gio/gio.h>

#include "contract/keychain_contract.h"
#include "contract/reachability_contract.h"
#include "contract/run_loop_contract.h"
#include "platform/gtk/session/gio_reachability.h"
#include "platform/gtk/session/glib_run_loop.h"
#include "platform/gtk/session/secret_keychain.h"
#include "support/temp_dir.h"

namespace {

using contract::KeychainContract;
using contract::ReachabilityContract;
using contract::RunLoopContract;
using platform::gtk::GlibRunLoop;

INSTANTIATE_TEST_SUITE_P(Desktop, RunLoopContract,
                         ::testing::Values(contract::RunLoopBackend{
                             "GlibRunLoop", [] { return std::make_unique<GlibRunLoop>(); },
                             [](platform::RunLoop& loop, const std::function<bool()>& done, double seconds) {
                                 return loop.runUntil(done, seconds);
                             },
                             false}),
                         contract::BackendName());

// A keychain that notes every key given a value, so that none is left behind.
class NotingKeys : public platform::Keychain {
public:
    NotingKeys(std::unique_ptr<platform::Keychain> keychain, std::set<std::string>& keys)
        : keychain_(std::move(keychain)), keys_(keys) {}
    std::optional<std::string> get(const std::string& key) override { return keychain_->get(key); }
    bool set(const std::string& key, const std::string& value) override {
        keys_.insert(key);
        return keychain_->set(key, value);
    }
    bool remove(const std::string& key) override { return keychain_->remove(key); }

private:
    std::unique_ptr<platform::Keychain> keychain_;
    std::set<std::string>& keys_;
};

// A desktop keychain as a launch opens it, for a service of this test run only. The Secret Service
// outlives the test: every key the case set is removed at the end.
class DesktopKeychains : public contract::KeychainStage {
public:
    using Open = std::function<std::unique_ptr<platform::Keychain>(const std::string& service,
                                                                   const std::filesystem::path& fallbackFile)>;
    explicit DesktopKeychains(Open open) : open_(std::move(open)) {
        mine_ = openNoting(service_, dir_.path() / "keychain.json");
        theirs_ = openNoting(service_ + "-other", dir_.path() / "other.json");
    }
    ~DesktopKeychains() override {
        for (const std::string& key : keys_) {
            mine_->remove(key);
            theirs_->remove(key);
        }
    }
    platform::Keychain& keychain() override { return *mine_; }
    platform::Keychain& relaunch() override {
        mine_.reset();
        mine_ = openNoting(service_, dir_.path() / "keychain.json");
        return *mine_;
    }
    platform::Keychain& otherProgram() override { return *theirs_; }

private:
    std::unique_ptr<platform::Keychain> openNoting(const std::string& service, const std::filesystem::path& file) {
        return std::make_unique<NotingKeys>(open_(service, file), keys_);
    }

    Open open_;
    std::string service_ = "vorn-tarnu-test-" + std::to_string(::getpid());
    vorntest::TempDir dir_;
    std::set<std::string> keys_;
    std::unique_ptr<platform::Keychain> mine_, theirs_;
};

// The Secret Service keychain, when the session has one (skipped otherwise). To run it here:
//   dbus-run-session -- sh -c 'echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null;
//                              sleep 1; desktop_tests --gtest_filter=*SecretService*'
std::unique_ptr<contract::KeychainStage> secretService(std::string& unavailable) {
    if (!platform::gtk::secretServiceAnswers()) {
        unavailable = "no Secret Service in this session";
        return nullptr;
    }
    return std::make_unique<DesktopKeychains>([](const std::string& service, const std::filesystem::path&) {
        return std::make_unique<platform::gtk::SecretKeychain>(service);
    });
}

std::unique_ptr<contract::KeychainStage> launchChoice(std::string&) {
    return std::make_unique<DesktopKeychains>(&platform::gtk::openDesktopKeychain);
}

INSTANTIATE_TEST_SUITE_P(Desktop, KeychainContract,
                         ::testing::Values(contract::KeychainBackend{"SecretService", secretService},
                                           contract::KeychainBackend{"LaunchChoice", launchChoice}),
                         contract::BackendName());

// Monitors on GIO's network monitor. The machine's network cannot be moved from a test, so a
// change is the monitor's "network-changed" signal with the availability turned over, emitted from
// a loop task as GIO emits it from the main context. GioReachability reports inside the signal:
// the deferring is GIO's, not the backend's.
class GioNetwork : public contract::ReachabilityStage {
public:
    platform::RunLoop& loop() override { return loop_; }
    std::unique_ptr<platform::Reachability> monitor(const std::string& host) override {
        return std::make_unique<platform::gtk::GioReachability>(host);
    }
    void change(const std::string&) override {
        available_ = !available_;
        ++pending_;
        loop_.post([this, available = available_] {
            g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", gboolean(available));
            --pending_;
        });
    }
    void settle() override {
        loop_.runUntil([this] { return pending_ == 0; }, 30);
    }

private:
    GlibRunLoop loop_;
    bool available_ = g_network_monitor_get_network_available(g_network_monitor_get_default());
    int pending_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Desktop, ReachabilityContract,
                         ::testing::Values(contract::ReachabilityBackend{
                             "GioReachability", [] { return std::make_unique<GioNetwork>(); }, false, false}),
                         contract::BackendName());

}  // namespace
