#include "platform/gtk/session/desktop_url_opener.h"

#include <algorithm>
#include <string_view>

#include <gio/gio.h>

#include "platform/launch/launch_context.h"
#include "platform/net/url_open_policy.h"
#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {

// Schemes handed to the program the desktop registered for them: mail, and calls and messages (a
// softphone, a phone link), which the phone offers to place.
constexpr std::string_view kDesktopHandledSchemes[] = {"mailto", "tel", "sms"};

// The schemes through which the social apps answer this application, once it registered with them.
std::vector<std::string> ownAnswerSchemes(LaunchContext& context) {
    std::vector<std::string> schemes;
    if (!context.weChat().registeredAppId().empty()) schemes.push_back(context.weChat().registeredAppId());
    if (!context.qq().registeredAppId().empty()) schemes.push_back("tencent" + context.qq().registeredAppId());
    if (!context.weibo().registeredAppKey().empty()) schemes.push_back("wb" + context.weibo().registeredAppKey());
    return schemes;
}

}  // namespace

const std::vector<std::string>& desktopOpenableSchemes() {
    static const std::vector<std::string> schemes = {
        "mailto",    "tel",        "sms",                                                // kDesktopHandledSchemes
        "itms-apps", "itms-appss", "itms",                                               // the store
        "weixin",    "wechat",     "mqq",  "mqqapi", "mqqwpa", "sinaweibo", "weibosdk",  // the social apps
    };
    return schemes;
}

std::function<bool(const std::string&)> desktopUrlOpener(LaunchContext& context) {
    return [&context](const std::string& url) {
        const std::string scheme = urlScheme(url).value_or("");
        const std::vector<std::string> own = ownAnswerSchemes(context);
        std::vector<std::string> allowed = desktopOpenableSchemes();
        allowed.insert(allowed.end(), own.begin(), own.end());
        // Only the scheme is logged: the rest of an address may carry tokens.
        if (!mayOpenExternally(url, allowed)) {
            log("open URL refused: scheme \"" + scheme + "\" is not handed to other programs");
            return false;
        }
        if (std::any_of(own.begin(), own.end(), [&](const std::string& s) { return urlScheme(s + ":") == scheme; })) {
            // Comes back later, as from another app, never inside the caller.
            context.runLoop().post([&context, url] { context.application().handleIncomingURL(url); });
            return true;
        }
        if (std::find(std::begin(kDesktopHandledSchemes), std::end(kDesktopHandledSchemes), scheme) !=
            std::end(kDesktopHandledSchemes)) {
            // GIO runs the registered program with the address as one argument, through no shell.
            GError* error = nullptr;
            const bool opened = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
            if (!opened) log("open URL: no desktop program takes \"" + scheme + "\" addresses; not opened");
            g_clear_error(&error);
            return opened;
        }
        log("open URL: no desktop program stands in for \"" + scheme + "\"; not opened");
        return false;
    };
}

}  // namespace platform::gtk
