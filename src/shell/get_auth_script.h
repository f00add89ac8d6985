#pragma once
// The answer to the page's ios_getCookie message: a call of the page's own getAuth function.
#include <optional>
#include <string>

namespace shell {

// getAuth('AUTH|UID') with the percent-encoded auth value and the uid as stored; an absent value
// enters as "(null)", so the page is answered also after a logout. Both are escaped for the page.
std::string getAuthScript(const std::optional<std::string>& auth, const std::optional<std::string>& uid);

}  // namespace shell
