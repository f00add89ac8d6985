#pragma once
// A launch with the root controller in a key window and the game page loaded, logged out unless
// the stored values say otherwise: the stage for the login panels' tests.
//
//     PanelStage stage({.savedAccounts = {{"alice", "hash"}}, .currentUser = "alice"});
//     stage.showLogInAgain();
//     EXPECT_TRUE(vorntest::tapTag(1004));
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/views/button.h"
#include "platform/views/window.h"
#include "shell/tarnu_vc.h"
#include "support/headless_launch.h"

namespace paneltest {

struct PanelSetUp {
    bool weChatInstalled = false;
    nlohmann::json savedAccounts = nlohmann::json::object();  // "dicUsers"
    std::optional<std::string> currentUser;                   // the stored "sns_user"
};

class PanelStage {
public:
    explicit PanelStage(PanelSetUp setUp = {});
    ~PanelStage();
    PanelStage(const PanelStage&) = delete;
    PanelStage& operator=(const PanelStage&) = delete;

    tarnuVc& tarnu() { return *tarnu_; }
    platform::LaunchContext& context() { return launch_.context(); }
    void drain();
    // Lets the virtual clock run (animations end).
    void advance(double seconds);

    // What a logout after a native login shows: the start screen's background with the
    // log-in-again panel.
    void showLogInAgain();

private:
    vorntest::HeadlessLaunch launch_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<tarnuVc> tarnu_;
};

// The back button of a login panel; nullptr when it has none.
platform::Button* backButton(platform::View& panel);

}  // namespace paneltest
