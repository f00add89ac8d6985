// The game page's navigations: every one is allowed; a navigation of the main frame to the logout
// address logs out, as does a sub-frame's on the game's hosts (an ad frame's own does not),
// addresses of other apps go to the system, a finished load lifts the launch cover, a lost page
// process reloads.
#include <string>

#include "core/app_settings.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/log.h"
#include "shell/logout_address.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kWebSchemePrefix = "http";

}  // namespace

void tarnuVc::decidePolicyForNavigationAction(platform::WebView& /*webView*/, const platform::NavigationAction& action,
                                              std::function<void(platform::NavigationPolicy)> decide) {
    const std::string& url = action.request.url;
    const AppSettings& settings = AppSettings::Get();
    // A logout address is never handed to the system, whether or not it logs out.
    switch (shell::logoutOnNavigation(action, settings.GamePageUrl, settings.CookieDomain)) {
    case shell::LogoutOnNavigation::LogOut:
        click_Logout();
        break;
    case shell::LogoutOnNavigation::AwaitMainFrame:
        break;  // didReachMainFrameAddress, should the main frame go there
    case shell::LogoutOnNavigation::SubFrameOffTheGamesHosts:
        platform::log("navigation: a frame's logout address off the game's hosts is not a logout");
        break;
    case shell::LogoutOnNavigation::NotALogoutAddress:
        if (!url.starts_with(kWebSchemePrefix)) platform::LaunchContext::current().application().openURL(url);
        break;
    }
    decide(platform::NavigationPolicy::Allow);
}

void tarnuVc::didReachMainFrameAddress(platform::WebView& /*webView*/, const std::string& url) {
    // Only the main frame tells this: where the engine did not name the frame at the decision, its
    // logout address shows here. (A logout already made at the decision makes this one do nothing.)
    if (shell::holdsLogoutAddress(url)) click_Logout();
}

void tarnuVc::decidePolicyForNavigationResponse(platform::WebView& /*webView*/,
                                                const platform::NavigationResponse& /*response*/,
                                                std::function<void(platform::NavigationPolicy)> decide) {
    decide(platform::NavigationPolicy::Allow);
}

void tarnuVc::didStartProvisionalNavigation(platform::WebView& /*webView*/) {}

void tarnuVc::didCommitNavigation(platform::WebView& /*webView*/) {}

void tarnuVc::didFinishNavigation(platform::WebView& webView) {
    currentUrl = webView.url();
    if (backgroundView) backgroundView->setHidden(true);
}

void tarnuVc::didFailProvisionalNavigation(platform::WebView& /*webView*/, const std::string& /*error*/) {}

void tarnuVc::didReceiveServerRedirect(platform::WebView& /*webView*/) {}

void tarnuVc::webContentProcessDidTerminate(platform::WebView& /*webView*/) {
    if (gameWebView) gameWebView->reload();
}
