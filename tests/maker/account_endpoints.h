#pragma once
// The account server's endpoints on the stand-in, over one set of accounts, so that a guest or a
// phone account can also log in with its name and password:
//   the logins /Mobileapp/historyLogin, /Mobileapp/Login, /Mobileapp/fastRegVorn, /Mobileapp/OpenLogin;
//   the guest login /Mobileapp/fastLogin; the SMS code /VornSdk/sendsms2 and the phone registration
//   /Mobileapp/mobileRegVorn;
//   and /server/sms-codes, where the sample page reads the codes "sent" to phones.
// registerStandardEndpoints registers them with accounts of their own; a test that wants to seed
// accounts or look at them registers them again and keeps what this returns.
//
//     maker::AccountEndpoints endpoints = maker::registerAccountEndpoints(server);
//     endpoints.accounts->addAccount("player1", maker::md5Hex("secret"));
//     endpoints.sms->codeFor(smsId);
#include <cstddef>
#include <memory>

#include "maker/account_server.h"
#include "maker/guest_server.h"
#include "maker/sms_server.h"

namespace maker {

class StandInServer;

inline constexpr const char* kHistoryLoginPath = "/Mobileapp/historyLogin";
inline constexpr const char* kLoginPath = "/Mobileapp/Login";
inline constexpr const char* kFastRegPath = "/Mobileapp/fastRegVorn";
inline constexpr const char* kOpenLoginPath = "/Mobileapp/OpenLogin";
inline constexpr const char* kFastLoginPath = "/Mobileapp/fastLogin";
inline constexpr const char* kSendSmsPath = "/VornSdk/sendsms2";
inline constexpr const char* kMobileRegPath = "/Mobileapp/mobileRegVorn";
// {"codes": [{"smsid": 880002, "mobile": "13800000000", "code": "123456"}, ...]}: the latest codes
// still waiting for a registration, newest first.
inline constexpr const char* kSmsCodesPath = "/server/sms-codes";
inline constexpr std::size_t kSmsCodesShown = 5;

struct AccountEndpoints {
    std::shared_ptr<AccountServer> accounts;
    std::shared_ptr<GuestServer> guests;
    std::shared_ptr<SmsServer> sms;
};

// With the profile's signing key, cookie domain and public key. Replaces earlier handlers of the
// eight paths; they share the returned state.
AccountEndpoints registerAccountEndpoints(StandInServer& server);

}  // namespace maker
