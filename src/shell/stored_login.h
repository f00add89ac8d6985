#pragma once
// Reading the stored login (the "sns_" entries of the user defaults) the way the page's cookies,
// the Cookie header and the getAuth answer need it.
#include <optional>
#include <string>

namespace shell {

// The stored text under a login key; nullopt when absent or not a text (nothing stores one).
std::optional<std::string> storedLoginValue(const std::string& key);

// The logged-in test of the page's cookies and the logout: a stored sns_auth other than "deleted".
// An empty value passes.
bool hasStoredLogin();

}  // namespace shell
