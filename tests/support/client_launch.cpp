/*
 * Wraps a HeadlessLaunch whose context is made at once. start() gives the application a new
 * VornTarnuAppDelegate and launches it. The accessors walk from delegate to root controller to
 * game web view, and each throws std::logic_error when a link before it is missing.
 */
#include "support/client_launch.h"

#include <stdexcept>
#include <utility>

namespace vorntest {

namespace {

// Overrides whatever the caller set, so context() works before start().
LaunchOptions madeAtOnce(LaunchOptions options) {
    options.launchNow = true;
    return options;
}

}  // namespace

ClientLaunch::ClientLaunch(LaunchOptions options) : launch_(madeAtOnce(std::move(options))) {}

ClientLaunch::~ClientLaunch() = default;

void ClientLaunch::start() {
    platform::Application& application = context().application();
    // start() may run once per launch; a second call without relaunch() throws.
    if (application.delegate()) throw std::logic_error("ClientLaunch::start: the client runs already");
    // The application keeps the delegate, as the phone's loop does; it goes with the launch.
    application.setDelegate(std::make_shared<VornTarnuAppDelegate>());
    application.launch();
    drain();
}

void ClientLaunch::relaunch(bool startClient) {
    launch_.relaunch();
    if (startClient) start();
}

VornTarnuAppDelegate& ClientLaunch::delegate() {
    // dynamic_cast yields null both when no delegate is set and when it is of another type.
    auto* delegate = dynamic_cast<VornTarnuAppDelegate*>(context().application().delegate());
    if (!delegate) throw std::logic_error("ClientLaunch: the client was not started");
    return *delegate;
}

tarnuVc& ClientLaunch::tarnu() {
    const std::shared_ptr<tarnuVc>& tarnu = delegate().tarnu();
    if (!tarnu) throw std::logic_error("ClientLaunch: no root controller");
    return *tarnu;
}

platform::headless::HeadlessWebView& ClientLaunch::page() {
    auto* page = dynamic_cast<platform::headless::HeadlessWebView*>(tarnu().gameWebView.get());
    if (!page) throw std::logic_error("ClientLaunch: the game web view is not a headless one");
    return *page;
}

}  // namespace vorntest
