/*
 * Delivers a social app's answer to the running application as an incoming URL tagged with that
 * app's bundle identifier. Each answer first checks that a launch exists, because current() would
 * abort otherwise. It then lets the launch's SDK object form the response address and posts its
 * delivery to the main run loop. An empty address sends nothing and returns false.
 */
#include "platform/launch/social_answers.h"

#include <utility>

#include "platform/launch/launch_context.h"

namespace platform {

namespace {

// The bundle identifiers the apps announce themselves with when they open the application.
constexpr const char* kWeChatSource = "com.tencent.xin";
constexpr const char* kQqSource = "com.tencent.mqq";
constexpr const char* kWeiboSource = "com.sina.weibo";

// Opens the running application with `url` in a task; false without an address.
bool returnToApplication(const std::string& url, const char* sourceApplication) {
    if (url.empty()) return false;
    // Posted rather than called, so the answer arrives after the caller's current task, as a reply
    // from another app would. The URL and source are captured by value because the task outlives
    // this call, and current() is looked up again when the task runs.
    LaunchContext::current().runLoop().post([url, source = std::string(sourceApplication)] {
        LaunchContext::current().application().handleIncomingURL(url, source);
    });
    return true;
}

}  // namespace

bool answerWeChatAuth(const WeChatAuthRequest& request, int errCode, std::optional<std::string> code) {
    if (!LaunchContext::exists()) return false;
    // The request's state travels back unchanged in the response, so the application can match
    // this answer to its request.
    const WeChatResponse response = WeChatAuthResponse{errCode, std::move(code), request.state};
    return returnToApplication(LaunchContext::current().weChat().responseUrl(response), kWeChatSource);
}

bool answerWeChatMessage(int errCode) {
    if (!LaunchContext::exists()) return false;
    const WeChatResponse response = WeChatSendMessageResponse{errCode};
    return returnToApplication(LaunchContext::current().weChat().responseUrl(response), kWeChatSource);
}

bool answerQqLogin(const QqLoginResult& result) {
    if (!LaunchContext::exists()) return false;
    return returnToApplication(LaunchContext::current().qq().loginResponseUrl(result), kQqSource);
}

bool answerQqShare(const std::string& result) {
    if (!LaunchContext::exists()) return false;
    const QqShareResponse response{kQqResponseSendMessage, result, std::nullopt};
    return returnToApplication(LaunchContext::current().qq().shareResponseUrl(response), kQqSource);
}

bool answerWeiboAuthorize(const WeiboAuthorizeResponse& response) {
    if (!LaunchContext::exists()) return false;
    return returnToApplication(LaunchContext::current().weibo().responseUrl(response), kWeiboSource);
}

}  // namespace platform
