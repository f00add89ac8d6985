#pragma once
// The document.cookie scripts that write the stored login into the game page and expire it there.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace shell {

// ";" followed by one assignment per entry of `entries` (user-defaults keys to values) whose key
// begins with "sns_" and whose value is a text other than "deleted":
//     document.cookie="KEY=VALUE;domain=DOMAIN;path=/";
// with the value percent-encoded. Just ";" when no entry qualifies.
std::string pageCookieScript(const nlohmann::json& entries, const std::string& cookieDomain);

// ";" followed by one assignment per key that empties and expires the cookie in the page:
//     document.cookie=" KEY=''; expires=-1;domain=DOMAIN;path=/";
std::string cookieExpiringScript(const std::vector<std::string>& keys, const std::string& cookieDomain);

}  // namespace shell
