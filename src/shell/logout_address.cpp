/*
 * Decides what a navigation to the logout address does. The address test is a plain substring
 * search, and the host and frame rules apply only once it matches.
 */
#include "shell/logout_address.h"

#include "shell/page_origin.h"

namespace shell {

namespace {

constexpr std::string_view kLogoutAddressFragment = "/Public/logout";

}  // namespace

bool holdsLogoutAddress(std::string_view url) { return url.find(kLogoutAddressFragment) != std::string_view::npos; }

LogoutOnNavigation logoutOnNavigation(const platform::NavigationAction& action, const std::string& gamePageUrl,
                                      const std::string& cookieDomain) {
    const std::string& url = action.request.url;
    if (!holdsLogoutAddress(url)) return LogoutOnNavigation::NotALogoutAddress;
    // An address on the game's hosts logs out whichever frame navigates, so the frame need not be
    // known.
    if (isTrustedPageAddress(url, gamePageUrl, cookieDomain)) return LogoutOnNavigation::LogOut;
    // Off the game's hosts the frame decides: an unnamed one waits for the main frame.
    if (!action.targetFrameKnown) return LogoutOnNavigation::AwaitMainFrame;
    return action.targetFrame.mainFrame ? LogoutOnNavigation::LogOut : LogoutOnNavigation::SubFrameOffTheGamesHosts;
}

}  // namespace shell
