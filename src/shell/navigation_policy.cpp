// The game page's navigations: every one is allowed; the logout address on one of the maker's
// hosts logs out (an ad frame's own "/Public/logout" does not), addresses of other apps go to the
// system, a finished load lifts the launch cover, a lost page process reloads.
#include <string>

#include "core/app_settings.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/log.h"
#include "shell/page_origin.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kLogoutAddressFragment = "/Public/logout";
constexpr const char* kWebSchemePrefix = "http";

}  // namespace

void tarnuVc::decidePolicyForNavigationAction(platform::WebView& /*webView*/, const platform::NavigationAction& action,
                                              std::function<void(platform::NavigationPolicy)> decide) {
    const std::string& url = action.request.url;
    // Judged by the address itself: the engine does not name the frame that navigates.
    const AppSettings& settings = AppSettings::Get();
    const bool logoutAddress = url.find(kLogoutAddressFragment) != std::string::npos;
    if (logoutAddress && shell::isTrustedPageAddress(url, settings.GamePageUrl, settings.CookieDomain)) {
        click_Logout();
    } else {
        if (logoutAddress) platform::log("navigation: a logout address off the game's hosts is not a logout");
        if (!url.starts_with(kWebSchemePrefix)) platform::LaunchContext::current().application().openURL(url);
    }
    decide(platform::NavigationPolicy::Allow);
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
