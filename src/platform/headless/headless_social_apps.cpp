/*
 * Stands in for the phone's other social apps in tests: it keeps installed and composer flags,
 * records every request the application presents to WeChat, QQ and Weibo, and lets the test answer
 * them. Each Record pairs the sent list with an answered flag per entry, so take and takeWeChat
 * hand out the oldest request not yet answered and mark it. The grant, refuse and answer methods
 * need a running LaunchContext and use up one pending request before handing the reply to the
 * matching answer function; with nothing pending they return false and send nothing.
 * finishComposer finds the composer by walking the key window's presented controllers and finishes
 * it in a run-loop task.
 */
#include "platform/headless/headless_social_apps.h"

#include <memory>
#include <variant>

#include "platform/launch/launch_context.h"
#include "platform/launch/social_answers.h"
#include "platform/views/window.h"

namespace platform::headless {

namespace {

// Relies on SocialApp's values running 0 to 2, since installed_ has three slots, one per case in
// setInstalled.
std::size_t indexOf(SocialApp app) { return static_cast<std::size_t>(app); }

}  // namespace

void HeadlessSocialApps::setInstalled(SocialApp app, bool installed) {
    installed_[indexOf(app)] = installed;
    // The flag is stored even with no launch running, so it holds across relaunches; only a
    // running launch's SDK objects are updated at once.
    if (!LaunchContext::exists()) return;
    LaunchContext& launch = LaunchContext::current();
    switch (app) {
    case SocialApp::WeChat:
        launch.weChat().setAppInstalled(installed);
        break;
    case SocialApp::Qq:
        launch.qq().setAppInstalled(installed);
        break;
    case SocialApp::Weibo:
        launch.weibo().setAppInstalled(installed);
        break;
    }
}

bool HeadlessSocialApps::isInstalled(SocialApp app) const { return installed_[indexOf(app)]; }

bool HeadlessSocialApps::isComposerAvailable(const std::string& serviceType) const {
    // Only the Sina Weibo service type can report available, and only after
    // setComposerAvailable(true); every other service type is false.
    return composerAvailable_ && serviceType == kServiceTypeSinaWeibo;
}

ComposeViewController* HeadlessSocialApps::composer() const {
    if (!LaunchContext::exists()) return nullptr;
    Window* window = LaunchContext::current().application().keyWindow();
    if (!window) return nullptr;
    // Walks from the root controller down the chain of presented controllers and returns the first
    // composer, e.g. root -> alert -> composer returns the composer; a window with no composer in
    // the chain gives nullptr.
    for (ViewController* shown = window->rootViewController().get(); shown; shown = shown->presentedViewController())
        if (auto* composer = dynamic_cast<ComposeViewController*>(shown)) return composer;
    return nullptr;
}

template <class T>
const T* HeadlessSocialApps::take(Record<T>& record) {
    for (std::size_t i = 0; i < record.sent.size(); ++i) {
        // Skipping answered entries makes answers go oldest first: with three sent and the first
        // answered, the second is returned and marked.
        if (record.answered[i]) continue;
        record.answered[i] = true;
        return &record.sent[i];
    }
    return nullptr;
}

template <class R>
const R* HeadlessSocialApps::takeWeChat() {
    for (std::size_t i = 0; i < weChat_.sent.size(); ++i) {
        const auto* request = std::get_if<R>(&weChat_.sent[i]);
        // WeChat requests of different kinds share one record, so entries of another kind are
        // skipped without being marked; an auth answer never uses up a pending share.
        if (!request || weChat_.answered[i]) continue;
        weChat_.answered[i] = true;
        return request;
    }
    return nullptr;
}

bool HeadlessSocialApps::grantWeChatLogin(const std::string& code) { return answerWeChatLogin(kWeChatSuccess, code); }

bool HeadlessSocialApps::refuseWeChatLogin(int errCode) { return answerWeChatLogin(errCode, std::nullopt); }

bool HeadlessSocialApps::answerWeChatLogin(int errCode, std::optional<std::string> code) {
    // The launch check comes before taking the request, so with no launch nothing is marked
    // answered and the request waits for a later answer.
    if (!LaunchContext::exists()) return false;
    const auto* request = takeWeChat<WeChatAuthRequest>();
    return request && answerWeChatAuth(*request, errCode, std::move(code));
}

bool HeadlessSocialApps::answerWeChatShare(int errCode) {
    // The short-circuit keeps a share request unmarked when no launch runs.
    if (!LaunchContext::exists() || !takeWeChat<WeChatSendMessageRequest>()) return false;
    return answerWeChatMessage(errCode);
}

bool HeadlessSocialApps::grantQqLogin(const std::string& openId, const std::string& accessToken) {
    if (!LaunchContext::exists() || !take(qqAuthorize_)) return false;
    // A ret of 0 marks success with the id and token filled; refuseQqLogin sends its own ret with
    // neither.
    return answerQqLogin({0, openId, accessToken});
}

bool HeadlessSocialApps::refuseQqLogin(int ret) {
    if (!LaunchContext::exists() || !take(qqAuthorize_)) return false;
    return answerQqLogin({ret, std::nullopt, std::nullopt});
}

bool HeadlessSocialApps::answerQqShare(const std::string& result) {
    if (!LaunchContext::exists() || !take(qqShare_)) return false;
    return platform::answerQqShare(result);
}

bool HeadlessSocialApps::grantWeiboLogin(const std::string& userID, const std::string& accessToken) {
    if (!LaunchContext::exists() || !take(weibo_)) return false;
    return answerWeiboAuthorize({kWeiboStatusSuccess, userID, accessToken});
}

bool HeadlessSocialApps::refuseWeiboLogin(int statusCode) {
    if (!LaunchContext::exists() || !take(weibo_)) return false;
    return answerWeiboAuthorize({statusCode, std::nullopt, std::nullopt});
}

bool HeadlessSocialApps::finishComposer(ComposeResult result) {
    ComposeViewController* shown = composer();
    if (!shown) return false;
    // Only a weak reference goes into the task, so a composer dismissed and destroyed before the
    // loop drains is skipped rather than finished.
    std::weak_ptr<ViewController> sheet = shown->weak_from_this();
    LaunchContext::current().runLoop().post([sheet, result] {
        if (auto alive = std::static_pointer_cast<ComposeViewController>(sheet.lock())) alive->finish(result);
    });
    return true;
}

// Each present call only records the request as unanswered; nothing answers until the test calls a
// grant, refuse or answer method.
void HeadlessSocialApps::presentWeChatRequest(const WeChatRequest& request) { weChat_.add(request); }

void HeadlessSocialApps::presentQqAuthorize(const QqAuthorizeRequest& request) { qqAuthorize_.add(request); }

void HeadlessSocialApps::presentQqShare(const QqNewsMessage& message) { qqShare_.add(message); }

void HeadlessSocialApps::presentWeiboRequest(const WeiboRequest& request) { weibo_.add(request); }

}  // namespace platform::headless
