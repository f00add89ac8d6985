#pragma once
// The account stage with the stand-in's guest and phone endpoints over one set of accounts, and what
// the guest and phone tests read: keychain values, the SMS code the server sent, the saved pictures.
//
//     GuestPhoneStage stage;
//     stage.tarnu().click_fast_Login();
//     stage.settleReply();
//     EXPECT_EQ(stage.keychain("fastloginusername"), stage.guests().guests()[0].name);
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/account_stage.h"
#include "maker/guest_phone_endpoints.h"

namespace flowtest {

class GuestPhoneStage : public AccountStage {
public:
    GuestPhoneStage();

    // The accounts behind every account endpoint (AccountStage's own are no longer asked).
    maker::AccountServer& sharedAccounts() { return *sharedAccounts_; }
    maker::GuestServer& guests() { return *servers_.guests; }
    maker::SmsServer& sms() { return *servers_.sms; }

    std::optional<std::string> keychain(const std::string& key);
    void setKeychain(const std::string& key, const std::string& value);
    // The Base64 block the server would send for the password, under the profile's public key.
    static std::string encipheredWithProfileKey(const std::string& password);

    // The requests the stand-in received at the path.
    std::vector<maker::RecordedRequest> requestsTo(const std::string& path) { return server().requestsTo(path); }

    std::vector<platform::Picture> savedPictures();

private:
    std::shared_ptr<maker::AccountServer> sharedAccounts_;
    maker::GuestAndPhoneServers servers_;
};

}  // namespace flowtest
