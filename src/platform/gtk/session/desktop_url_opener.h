#pragma once
// What the desktop does with an address the client hands to another app (Application::openURL).
// Only listed schemes leave (url_open_policy.h): mail, calls (tel:) and messages (sms:) go to the
// program the desktop registered for the scheme, where there is one (else one log line); the
// application's own answer schemes (WeChat's, QQ's and Weibo's way back) come back into the
// application's URL routing, as the phone does when an app opens them; the store and the social
// apps have no desktop program, so they get one log line and count as not opened.
#include <functional>
#include <string>
#include <vector>

namespace platform {
class LaunchContext;
}

namespace platform::gtk {

// The schemes that may leave besides the application's own answer schemes.
const std::vector<std::string>& desktopOpenableSchemes();

// For Application::setUrlOpener; `context` must outlive the opener.
std::function<bool(const std::string& url)> desktopUrlOpener(LaunchContext& context);

}  // namespace platform::gtk
