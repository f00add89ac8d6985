#pragma once
// The account server's four login endpoints on the stand-in:
//   /Mobileapp/historyLogin, /Mobileapp/Login, /Mobileapp/fastRegVorn, /Mobileapp/OpenLogin.
// registerStandardEndpoints registers them with a server of their own; a test that wants to seed
// accounts or look at them registers them again and keeps what this returns.
#include <memory>

#include "maker/account_server.h"

namespace maker {

class StandInServer;

inline constexpr const char* kHistoryLoginPath = "/Mobileapp/historyLogin";
inline constexpr const char* kLoginPath = "/Mobileapp/Login";
inline constexpr const char* kFastRegPath = "/Mobileapp/fastRegVorn";
inline constexpr const char* kOpenLoginPath = "/Mobileapp/OpenLogin";

// With the profile's signing key and cookie domain. The handlers share the returned state.
std::shared_ptr<AccountServer> registerAccountEndpoints(StandInServer& server);

}  // namespace maker
