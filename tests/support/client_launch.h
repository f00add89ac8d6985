#pragma once
// The whole client on the headless backend: a launch whose application runs the client's own
// application delegate, as the program does. The launch context exists from construction on, so
// a test can put state in place (stored login, keychain, bundle values, installed apps) before
// start() runs the launch; relaunch() drops every object of the client and starts again over the
// same storage.
//
//     vorntest::ClientLaunch client;
//     client.context().userDefaults().set("sns_auth", "abc");
//     client.start();
//     EXPECT_FALSE(client.tarnu().backgroundView->hidden());
#include <memory>

#include "app/vorn_tarnu_app_delegate.h"
#include "platform/headless/headless_web_view.h"
#include "shell/tarnu_vc.h"
#include "support/headless_launch.h"

namespace vorntest {

class ClientLaunch {
public:
    // The launch context is made at once (options.launchNow is ignored); the client is not started.
    explicit ClientLaunch(LaunchOptions options = {});
    ~ClientLaunch();
    ClientLaunch(const ClientLaunch&) = delete;
    ClientLaunch& operator=(const ClientLaunch&) = delete;

    // The application's launch with a new application delegate, then the queued tasks run.
    void start();
    // Drops the running client and its launch, makes a new launch over the same storage and, when
    // `startClient`, starts the client in it.
    void relaunch(bool startClient = true);

    platform::LaunchContext& context() { return launch_.context(); }
    HeadlessLaunch& launch() { return launch_; }
    platform::headless::Controls& controls() { return launch_.controls(); }
    platform::headless::HeadlessRunLoop& runLoop() { return launch_.runLoop(); }
    void drain() { launch_.runLoop().drain(); }

    // The running client's objects; each throws std::logic_error before start().
    VornTarnuAppDelegate& delegate();
    tarnuVc& tarnu();
    platform::headless::HeadlessWebView& page();

private:
    HeadlessLaunch launch_;
};

}  // namespace vorntest
