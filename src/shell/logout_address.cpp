#include "shell/logout_address.h"

#include <algorithm>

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
    if (isTrustedPageAddress(url, gamePageUrl, cookieDomain)) return LogoutOnNavigation::LogOut;
    if (!action.targetFrameKnown) return LogoutOnNavigation::AwaitMainFrame;
    return action.targetFrame.mainFrame ? LogoutOnNavigation::LogOut : LogoutOnNavigation::SubFrameOffTheGamesHosts;
}

void AwaitedLogoutAddresses::add(const std::string& url) {
    addresses_.push_back(url);
    if (addresses_.size() > kLimit) addresses_.pop_front();
}

bool AwaitedLogoutAddresses::take(std::string_view url) {
    const auto found = std::find(addresses_.begin(), addresses_.end(), url);
    if (found == addresses_.end()) return false;
    addresses_.erase(found);
    return true;
}

}  // namespace shell
