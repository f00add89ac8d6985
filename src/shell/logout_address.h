#pragma once
// The logout address: a navigation of the main frame to any address that holds "/Public/logout" (in
// its path or its query, on any host, in any scheme) logs the player out. A sub-frame's does only
// when its own address is on the game's hosts (page_origin.h): an advertiser's frame cannot.
#include <string>
#include <string_view>

#include "platform/web/web_view.h"

namespace shell {

bool holdsLogoutAddress(std::string_view url);

enum class LogoutOnNavigation {
    NotALogoutAddress,
    LogOut,
    // The engine did not name the frame and the address is off the game's hosts: no logout yet; the
    // main frame's navigation logs out when it reaches it (WebView's didReachMainFrameAddress).
    AwaitMainFrame,
    SubFrameOffTheGamesHosts,  // no logout
};

LogoutOnNavigation logoutOnNavigation(const platform::NavigationAction& action, const std::string& gamePageUrl,
                                      const std::string& cookieDomain);

}  // namespace shell
