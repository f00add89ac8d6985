#pragma once
// The Cookie header that the game page is requested with while the player is logged in.
#include <functional>
#include <optional>
#include <string>

namespace shell {

// "sns_uid=..; sns_user=..; sns_auth=..; sns_syninfo=..; sns_nickname=.." in this order, from the
// stored values that `stored` answers by key: sns_auth and sns_syninfo percent-encoded, the others
// as stored. A cookie without a stored value, or one no cookie can be made of (a ";" or a control
// character in a value sent as stored), is left out and the others keep their order; nullopt when
// none is left.
std::optional<std::string> gamePageCookieHeader(
    const std::function<std::optional<std::string>(const std::string& key)>& stored, const std::string& cookieDomain);

}  // namespace shell
