/*
 * Stores the given user defaults and keychain login type, then builds the root controller inside a
 * key window sized to the main screen. It also plays the game page's first load to its end. The
 * state goes in before tarnuVc::init, so the controller finds it when built.
 */
#include "shell_stage.h"

#include <stdexcept>

#include "platform/launch/launch_context.h"

namespace shelltest {

ShellStage::ShellStage(const nlohmann::json& stored, const std::optional<std::string>& loginType) {
    platform::LaunchContext& launch = launch_.context();
    for (const auto& [key, value] : stored.items()) launch.userDefaults().set(key, value);
    if (loginType) launch.keychain().set("vnlogintype", *loginType);

    window_ = std::make_shared<platform::Window>(launch.mainScreen().bounds());
    tarnu_ = tarnuVc::init();
    window_->setRootViewController(tarnu_);
    window_->makeKeyAndVisible();
    drain();
    // The first drain lets the controller ask for its load; finishing that load and draining again
    // runs what its end queued.
    page().finishNavigation();
    drain();
}

ShellStage::~ShellStage() {
    // The controller and its views go while their launch still runs.
    tarnu_.reset();
    window_.reset();
}

// Throws std::logic_error when the launch's controls hold no web view.
platform::headless::HeadlessWebView& ShellStage::page() {
    auto view = launch_.controls().webView();
    if (!view) throw std::logic_error("ShellStage: no web view");
    return *view;
}

void ShellStage::drain() { launch_.runLoop().drain(); }

std::optional<std::string> ShellStage::stored(const std::string& key) {
    return launch_.context().userDefaults().string(key);
}

std::optional<std::string> ShellStage::cookieHeaderOfLoad(std::size_t index) {
    const auto& loads = page().loads();
    if (index >= loads.size()) throw std::out_of_range("ShellStage: no such load");
    for (const auto& [name, value] : loads[index].headers)
        if (name == "Cookie") return value;
    return std::nullopt;
}

}  // namespace shelltest
