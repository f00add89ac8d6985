#pragma once
// The game page's login cookies while the player is logged in: the Cookie header its load carries,
// and the same login as the web view's cookie store gets it, for an engine that builds that header
// from its store; and what that store gets at a logout.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_cookie.h"

namespace shell {

using StoredLoginValue = std::function<std::optional<std::string>(const std::string& key)>;

// "sns_uid=..; sns_user=..; sns_auth=..; sns_syninfo=..; sns_nickname=.." in this order, from the
// stored values that `stored` answers by key: sns_auth and sns_syninfo percent-encoded, the others
// as stored. A cookie without a stored value, or one no cookie can be made of (a ";" or a control
// character in a value sent as stored), is left out and the others keep their order; nullopt when
// none is left.
std::optional<std::string> gamePageCookieHeader(const StoredLoginValue& stored, const std::string& cookieDomain);

// The same five cookies, in the same order, as the page cookie script writes them: every value
// percent-encoded (so no ";" or non-ASCII reaches the header), domain `cookieDomain`, path "/",
// session cookies. A cookie without a stored value is left out.
std::vector<platform::HttpCookie> gamePageStoreCookies(const StoredLoginValue& stored, const std::string& cookieDomain);

// What a logout leaves in those slots: the value the cookie-expiring script assigns ('' between
// apostrophes, its expiry being no date), for the five cookies of the header and for every key the
// logout removes (`keys`), each once.
std::vector<platform::HttpCookie> loggedOutStoreCookies(const std::vector<std::string>& keys,
                                                        const std::string& cookieDomain);

}  // namespace shell
