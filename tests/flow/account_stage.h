#pragma once
// The whole client against the stand-in account server (its login, guest and phone endpoints over
// one set of accounts), the game page loaded, the network flag up: the stage for the account
// requests' flow tests. It leads the player to the panels, waits for a request's reply to be
// handled, and reads what the player sees and what is stored.
//
//     AccountStage stage;
//     stage.accounts().addAccount("player1", maker::md5Hex("secret"));
//     ASSERT_TRUE(stage.openAccountPanel());
//     ASSERT_TRUE(vorntest::typeInto(*stage.tarnu().txt_Name, "player1"));
//     ...
//     ASSERT_TRUE(vorntest::tapButton("登 录"));
//     ASSERT_TRUE(stage.settleReply());
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "maker/account_endpoints.h"
#include "platform/views/hud.h"
#include "platform/views/notification_bar.h"
#include "platform/views/text_field.h"
#include "support/client_stage.h"

namespace flowtest {

class AccountStage : public vorntest::ClientStage {
public:
    // `beforeStart` puts stored state in place before the client starts.
    explicit AccountStage(const std::function<void(platform::LaunchContext&)>& beforeStart = {});

    maker::AccountServer& accounts() { return *endpoints_.accounts; }
    maker::GuestServer& guests() { return *endpoints_.guests; }
    maker::SmsServer& sms() { return *endpoints_.sms; }

    // From the start screen, as a player taps: the other login ways, then the account login; and on
    // from there to the name registration.
    ::testing::AssertionResult openAccountPanel();
    ::testing::AssertionResult openRegistrationPanel();

    // Sets a form field's text in code (no panel needed), for the requests called directly.
    void fill(std::shared_ptr<platform::TextField>& field, const std::string& text);
    void setNetworkFlag(bool up);

    // Settles until the alert, a bar, a reload or a hidden HUD shows that a reply was handled.
    bool settleReply();

    // The account requests the stand-in received, in order.
    std::vector<maker::RecordedRequest> accountRequests() const;
    // The requests the stand-in received at the path.
    std::vector<maker::RecordedRequest> requestsTo(const std::string& path) const { return server().requestsTo(path); }

    // The notification bars now showing in the root view, and the HUDs in it.
    std::vector<platform::NotificationBar*> shownBars();
    std::vector<platform::Hud*> huds();

    // Everything a refused or failed login must leave untouched.
    struct StoredLogin {
        nlohmann::json userDefaults;
        std::optional<std::string> loginType;
        nlohmann::json historyUsers;
        std::optional<std::string> currentuser;
        bool operator==(const StoredLogin&) const = default;
    };
    StoredLogin storedLogin();

private:
    maker::AccountEndpoints endpoints_;
};

}  // namespace flowtest
