#pragma once
// The logout address: a navigation of the main frame to any address that holds "/Public/logout" (in
// its path or its query, on any host, in any scheme) logs the player out. A sub-frame's does only
// when its own address is on the game's hosts (page_origin.h): an advertiser's frame cannot.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/web/web_view.h"

namespace shell {

bool holdsLogoutAddress(std::string_view url);

enum class LogoutOnNavigation {
    NotALogoutAddress,
    LogOut,
    // The engine did not name the frame and the address is off the game's hosts: a logout once the
    // main frame reaches it (WebView's didReachMainFrameAddress), never for a sub-frame.
    AwaitMainFrame,
    SubFrameOffTheGamesHosts,  // no logout
};

LogoutOnNavigation logoutOnNavigation(const platform::NavigationAction& action, const std::string& gamePageUrl,
                                      const std::string& cookieDomain);

// The logout addresses waiting for the main frame (LogoutOnNavigation::AwaitMainFrame). Those of
// sub-frames never come; the oldest are forgotten once there are more than a page makes at once.
class AwaitedLogoutAddresses {
public:
    void add(const std::string& url);
    // Whether `url` is one of them; it is forgotten then.
    bool take(std::string_view url);

private:
    static constexpr std::size_t kLimit = 16;
    std::deque<std::string> addresses_;
};

}  // namespace shell
