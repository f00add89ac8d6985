// The page's messages to the application: one entry point that checks who sent a message and what
// it carries, then hands it to its action.
#include <string>

#include "core/app_settings.h"
#include "platform/runtime/log.h"
#include "shell/bridge_body.h"
#include "shell/get_auth_script.h"
#include "shell/page_origin.h"
#include "shell/stored_login.h"
#include "shell/tarnu_vc.h"

void tarnuVc::didReceiveScriptMessage(platform::WebView& /*webView*/, const platform::ScriptMessage& message) {
    const AppSettings& settings = AppSettings::Get();
    const std::string& name = message.name;
    // Only the game's own page may log in, log out, pay or read the login; a frame or a page of
    // another origin gets nothing. The sender is the document that posted, as recorded then: a
    // message still on its way when the main frame changed pages is from a page no longer shown.
    // The body and the origin stay out of the log.
    if (!message.documentCurrent) {
        platform::log("bridge: \"" + name + "\" dropped: its page was replaced before it arrived");
        return;
    }
    if (!shell::isGamePageFrame(message.frame, settings.GamePageUrl, settings.CookieDomain)) {
        platform::log("bridge: \"" + name + "\" dropped: not sent by the game page's main frame");
        return;
    }
    if (!shell::bridgeBodyFits(name, message.body)) {
        platform::log("bridge: \"" + name + "\" dropped: body of the wrong kind");
        return;
    }

    if (name == "vnLogin") {
        reWriteLonginfoWithCookie(message.body.get<std::string>());
    } else if (name == "wxLogin") {
        click_wx_Login();
    } else if (name == "qqLogin") {
        click_qq_Login();
    } else if (name == "wbLogin") {
        click_sina_Login();
    } else if (name == "iosShare") {
        getharecontent(message.body);
    } else if (name == "iosPay") {
        PayOrderSubmit(message.body);
    } else if (name == "vnLogout") {
        click_Logout();
    } else if (name == "ios_getCookie") {
        // Answered whatever is stored; after a logout the auth field reads "(null)".
        if (gameWebView)
            gameWebView->evaluateJavaScript(
                shell::getAuthScript(shell::storedLoginValue("sns_auth"), shell::storedLoginValue("sns_uid")));
    }
}
