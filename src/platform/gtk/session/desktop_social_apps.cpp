/*
 * Turns each app request into a SocialAsk and queues it. An ask holds the app, the action, the
 * fields shown and named choices, each of which runs one answer call. showNext opens one
 * SocialAppDialog at a time. When a dialog closes, its callback drops it, runs the chosen answer
 * and opens the next ask in line. Each grant raises a counter, so the codes and tokens it invents
 * differ from one grant to the next.
 */
#include "platform/gtk/session/desktop_social_apps.h"

#include <utility>
#include <variant>

#include "platform/launch/social_answers.h"
#include "platform/social/compose_view_controller.h"

namespace platform::gtk {

namespace {

// QQ's result text for a share the player cancelled.
constexpr const char* kQqShareCancelled = "-4";
// QQ's answer to a refused authorization: neither logged in nor cancelled.
constexpr int kQqLoginRefused = -1;
// The one player the desktop's apps know; codes and tokens are new with each grant.
constexpr const char* kQqOpenId = "desktop-qq-openid";
constexpr const char* kWeiboUserId = "desktop-weibo-user";

// Items are separated by a comma and a space with no leading separator: {"a","b"} gives "a, b",
// and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

DesktopSocialApps::~DesktopSocialApps() = default;

// Every app counts as installed, whichever one is asked about.
bool DesktopSocialApps::isInstalled(SocialApp /*app*/) const { return true; }

bool DesktopSocialApps::isComposerAvailable(const std::string& serviceType) const {
    // Only this one service type has a composer.
    return serviceType == kServiceTypeSinaWeibo;
}

std::string DesktopSocialApps::invented(const std::string& what) {
    // Each grant raises grants_ before calling this, so the first grant's code is "desktop-code-1"
    // and the second's is "desktop-code-2".
    return "desktop-" + what + "-" + std::to_string(grants_);
}

void DesktopSocialApps::presentWeChatRequest(const WeChatRequest& request) {
    // The request is copied into each choice, so the answers do not rely on the caller's request
    // still being alive when the player chooses.
    if (const auto* auth = std::get_if<WeChatAuthRequest>(&request)) {
        enqueue({"WeChat",
                 "authorize",
                 {{"scope", auth->scope}},
                 {{"grant",
                   [this, auth = *auth] {
                       ++grants_;
                       answerWeChatAuth(auth, kWeChatSuccess, invented("code"));
                   }},
                  {"deny", [auth = *auth] { answerWeChatAuth(auth, kWeChatErrAuthDenied, std::nullopt); }},
                  {"cancel", [auth = *auth] { answerWeChatAuth(auth, kWeChatErrUserCancel, std::nullopt); }}}});
        return;
    }
    // Any request that is not an authorization is taken as a message to send; std::get throws if
    // the request holds another kind.
    const auto& send = std::get<WeChatSendMessageRequest>(request);
    // The timeline scene gets one label, and every other scene gets the chat label.
    enqueue(
        {"WeChat",
         send.scene == kWeChatSceneTimeline ? "share to moments" : "share to chat",
         {{"title", send.message.title}, {"description", send.message.description}, {"link", send.message.webpageUrl}},
         {{"send", [] { answerWeChatMessage(kWeChatSuccess); }},
          {"cancel", [] { answerWeChatMessage(kWeChatErrUserCancel); }}}});
}

void DesktopSocialApps::presentQqAuthorize(const QqAuthorizeRequest& request) {
    enqueue({"QQ",
             "authorize",
             {{"permissions", joined(request.permissions)}},
             {{"grant",
               [this] {
                   ++grants_;
                   answerQqLogin({0, kQqOpenId, invented("qq-token")});
               }},
              {"deny",
               [] {
                   answerQqLogin({kQqLoginRefused, std::nullopt, std::nullopt});
               }},
              {"cancel", [] {
                   answerQqLogin({kQqLoginCancelled, std::nullopt, std::nullopt});
               }}}});
}

void DesktopSocialApps::presentQqShare(const QqNewsMessage& message) {
    enqueue({"QQ",
             "share to QQ",
             {{"title", message.title}, {"description", message.description}, {"link", message.url}},
             {{"send", [] { answerQqShare("0"); }}, {"cancel", [] { answerQqShare(kQqShareCancelled); }}}});
}

void DesktopSocialApps::presentWeiboRequest(const WeiboRequest& request) {
    // Only authorization is handled; std::get throws for any other kind of request.
    const auto& authorize = std::get<WeiboAuthorizeRequest>(request);
    enqueue({"Weibo",
             "authorize",
             {{"scope", authorize.scope}, {"redirect", authorize.redirectURI}},
             {{"grant",
               [this] {
                   ++grants_;
                   answerWeiboAuthorize({kWeiboStatusSuccess, kWeiboUserId, invented("weibo-token")});
               }},
              {"deny",
               [] {
                   answerWeiboAuthorize({kWeiboStatusAuthDeny, std::nullopt, std::nullopt});
               }},
              {"cancel", [] {
                   answerWeiboAuthorize({kWeiboStatusUserCancel, std::nullopt, std::nullopt});
               }}}});
}

void DesktopSocialApps::enqueue(SocialAsk ask) {
    waiting_.push_back(std::move(ask));
    showNext();
}

void DesktopSocialApps::showNext() {
    // A request that arrives while a dialog is open waits: three quick requests give one dialog
    // and a waitingCount of 2.
    if (open_ || waiting_.empty()) return;
    SocialAsk ask = std::move(waiting_.front());
    waiting_.pop_front();
    open_ = std::make_unique<SocialAppDialog>(parent_, std::move(ask), [this](std::function<void()> send) {
        // open_ is cleared first, so the showNext below finds no dialog open and can open the next
        // ask.
        open_.reset();
        // The answer reaches the application in a later run-loop task; the next request shows now.
        if (send) send();
        showNext();
    });
}

}  // namespace platform::gtk
