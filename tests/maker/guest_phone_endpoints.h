#pragma once
// The account server's guest and phone endpoints on the stand-in:
//   /Mobileapp/fastLogin, /VornSdk/sendsms2, /Mobileapp/mobileRegVorn;
// and /server/sms-codes, where the sample page reads the codes "sent" to phones.
// They share the accounts of the login endpoints, so that a guest or a phone account can also log
// in with its name and password.
//
//     auto accounts = maker::registerAccountEndpoints(server);
//     auto phone = maker::registerGuestAndPhoneEndpoints(server, accounts);
//     phone.sms->codeFor(smsId);
#include <cstddef>
#include <memory>

#include "maker/account_server.h"
#include "maker/guest_server.h"
#include "maker/sms_server.h"

namespace maker {

class StandInServer;

inline constexpr const char* kFastLoginPath = "/Mobileapp/fastLogin";
inline constexpr const char* kSendSmsPath = "/VornSdk/sendsms2";
inline constexpr const char* kMobileRegPath = "/Mobileapp/mobileRegVorn";
// {"codes": [{"smsid": 880002, "mobile": "13800000000", "code": "123456"}, ...]}: the latest codes
// still waiting for a registration, newest first.
inline constexpr const char* kSmsCodesPath = "/server/sms-codes";
inline constexpr std::size_t kSmsCodesShown = 5;

struct GuestAndPhoneServers {
    std::shared_ptr<GuestServer> guests;
    std::shared_ptr<SmsServer> sms;
};

// With the profile's public key. Replaces earlier handlers of the four paths.
GuestAndPhoneServers registerGuestAndPhoneEndpoints(StandInServer& server, std::shared_ptr<AccountServer> accounts);

}  // namespace maker
