// The page's messages to the application: one entry point that checks who sent a message and what
// it carries, then hands it to its action in the bridge table.
#include <string>

#include "core/app_settings.h"
#include "platform/runtime/log.h"
#include "shell/bridge_body.h"
#include "shell/bridge_messages.h"
#include "shell/get_auth_script.h"
#include "shell/page_origin.h"
#include "shell/stored_login.h"
#include "shell/tarnu_vc.h"

void tarnuVc::didReceiveScriptMessage(platform::WebView& /*webView*/, const platform::ScriptMessage& message) {
    const AppSettings& settings = AppSettings::Get();
    const std::string& name = message.name;
    // Only the game's pages may log in, log out, pay or read the login: the main frame's document
    // on a host that reads the login cookies anyway; a sub-frame or a foreign page gets nothing.
    // The sender is the document that posted, as recorded then: a message still on its way when
    // the main frame changed pages is from a page no longer shown. The body and the origin stay
    // out of the log.
    if (!message.documentCurrent) {
        platform::log("bridge: \"" + name + "\" dropped: its page was replaced before it arrived");
        return;
    }
    if (!shell::isGamePageFrame(message.frame, settings.GamePageUrl, settings.CookieDomain)) {
        platform::log("bridge: \"" + name + "\" dropped: not sent by the game page's main frame");
        return;
    }
    // Only the table's names have a handler, so only they arrive.
    const shell::BridgeMessage* entry = shell::findBridgeMessage(name);
    if (!entry) return;
    if (!shell::bridgeBodyFits(entry->body, message.body)) {
        platform::log("bridge: \"" + name + "\" dropped: body of the wrong kind");
        return;
    }
    entry->action(*this, message);
}

void tarnuVc::answerGetCookie(const std::string& document) {
    // Answered whatever is stored; after a logout the auth field reads "(null)". The answer carries
    // the login: should the page that asked be gone by the time it gets there, nobody gets it.
    if (!gameWebView) return;
    gameWebView->evaluateJavaScriptInDocument(
        shell::getAuthScript(shell::storedLoginValue("sns_auth"), shell::storedLoginValue("sns_uid")), document,
        [](bool ran) {
            if (!ran) platform::log("bridge: the \"ios_getCookie\" answer not given: the page that asked is gone");
        });
}
