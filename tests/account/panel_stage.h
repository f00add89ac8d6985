#pragma once
// A launch with the root controller in a key window and the game page loaded, logged out unless
// the stored values say otherwise: the stage for the login panels' tests.
//
//     PanelStage stage({.savedAccounts = {{"alice", "hash"}}, .currentUser = "alice"});
//     stage.showLogInAgain();
//     EXPECT_TRUE(vorntest::tapTag(1004));
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/views/button.h"
#include "platform/views/window.h"
#include "support/tarnu_window_stage.h"

namespace paneltest {

struct PanelSetUp {
    bool weChatInstalled = false;
    nlohmann::json savedAccounts = nlohmann::json::object();  // "dicUsers"
    std::optional<std::string> currentUser;                   // the stored "sns_user"
};

class PanelStage : public vorntest::TarnuWindowStage {
public:
    explicit PanelStage(PanelSetUp setUp = {});

    // What a logout after a native login shows: the start screen's background with the
    // log-in-again panel.
    void showLogInAgain();
};

// The back button of a login panel; nullptr when it has none.
platform::Button* backButton(platform::View& panel);

}  // namespace paneltest
