#pragma once
// The account stage with what the guest and phone tests read: keychain values, the Base64 block the
// server would send for a password, the saved pictures.
//
//     GuestPhoneStage stage;
//     stage.tarnu().click_fast_Login();
//     stage.settleReply();
//     EXPECT_EQ(stage.keychain("fastloginusername"), stage.guests().guests()[0].name);
#include <optional>
#include <string>
#include <vector>

#include "flow/account_stage.h"
#include "platform/views/photo_album.h"

namespace flowtest {

class GuestPhoneStage : public AccountStage {
public:
    std::optional<std::string> keychain(const std::string& key);
    void setKeychain(const std::string& key, const std::string& value);
    // The Base64 block the server would send for the password, under the profile's public key.
    static std::string encipheredWithProfileKey(const std::string& password);

    std::vector<platform::Picture> savedPictures();
};

}  // namespace flowtest
