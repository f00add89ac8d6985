#pragma once
// WeChat's access-token service on the stand-in: GET WeChatTokenEndpoint's path with appid, secret,
// code and grant_type trades an authorization code for the player's identity. Each code works once,
// as WeChat's do; a wrong app id or secret, another grant type or a missing code gets WeChat's error
// object {"errcode": ..., "errmsg": ...}. registerStandardEndpoints registers it.
#include <string>

namespace maker {

class StandInServer;

// The path of the profile's WeChatTokenEndpoint ("/sns/oauth2/access_token").
std::string weChatTokenPath();

// The union id the service hands out for `code`; the same code always gives the same one.
std::string weChatUnionIdFor(const std::string& code);

void registerWeChatTokenEndpoint(StandInServer& server);

}  // namespace maker
