// Logins with a WeChat, QQ or Weibo identity: each start hands the player to the other app through
// its SDK; each result comes back through the URL routing and ends in the open login.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/wechat_token.h"
#include "core/app_settings.h"
#include "platform/launch/launch_context.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kWeChatScope = "snsapi_userinfo";
constexpr const char* kWeChatState = "321";
constexpr const char* kWeiboScope = "all";

// A text entry of a notification's user info; nothing for a missing or non-text one.
std::optional<std::string> userInfoText(const platform::Notification& notification, const char* key) {
    if (!notification.userInfo.is_object()) return std::nullopt;
    const auto found = notification.userInfo.find(key);
    if (found == notification.userInfo.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Carried with the Weibo request for the SDK; nothing reads it back.
nlohmann::json weiboRequestUserInfo() {
    return {{"SSO_From", "SendMessageToWeiboViewController"},
            {"Other_Info_1", 123},
            {"Other_Info_2", {"obj1", "obj2"}},
            {"Other_Info_3", {{"key1", "obj1"}, {"key2", "obj2"}}}};
}

}  // namespace

void tarnuVc::click_wx_Login() {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    platform::WeChatSdk& weChat = launch.weChat();
    if (weChat.isWXAppInstalled()) {
        weChat.sendReq(platform::WeChatAuthRequest{kWeChatScope, kWeChatState});
    } else {
        launch.application().openURL(weChat.getWXAppInstallUrl());
    }
}

void tarnuVc::click_qq_Login() {
    if (oauth) oauth->authorize({"get_user_info", "get_simple_userinfo", "add_share"}, false);
}

void tarnuVc::click_sina_Login() {
    platform::WeiboAuthorizeRequest request;
    request.redirectURI = AppSettings::Get().WeiboRedirectUri;
    request.scope = kWeiboScope;
    request.userInfo = weiboRequestUserInfo();
    platform::LaunchContext::current().weibo().sendRequest(request);
}

void tarnuVc::loginWxSuccessed(const platform::Notification& notification) {
    const std::optional<std::string> code = userInfoText(notification, "code");
    if (!code) {
        account::showWeChatAuthFailed(*this);
        return;
    }
    account::requestWeChatIdentity(*this, *code);
}

void tarnuVc::loginWbSuccessed(const platform::Notification& notification) {
    OpenLogin(userInfoText(notification, "userID"), "sina", userInfoText(notification, "token"));
}

void tarnuVc::loginQqSuccessed() {
    if (!oauth) return;
    OpenLogin(oauth->openId(), "qq", oauth->accessToken());
}

void tarnuVc::tencentDidLogin() { loginQqSuccessed(); }
