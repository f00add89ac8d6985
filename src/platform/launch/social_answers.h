#pragma once
// The other apps' answers, as they come back on the phone: the app opens the application with its
// SDK's response address, a little later (in a run-loop task on the running launch), announcing
// itself with its bundle identifier. Every backend's stand-in of the apps answers through these.
// Each returns false, and nothing is sent, without a running launch or before the application
// registered with that SDK. Main thread only.
#include <optional>
#include <string>

#include "platform/social/qq_sdk.h"
#include "platform/social/wechat_sdk.h"
#include "platform/social/weibo_sdk.h"

namespace platform {

// WeChat's answer to an authorization: kWeChatSuccess with a code, or an error code (kWeChatErr...)
// without one. The request's state comes back with it.
bool answerWeChatAuth(const WeChatAuthRequest& request, int errCode, std::optional<std::string> code);
// WeChat's answer to a message to a chat or moments: kWeChatSuccess, or an error code.
bool answerWeChatMessage(int errCode);

// QQ's answer to an authorization: ret 0 with open id and token, kQqLoginCancelled, or a failure.
bool answerQqLogin(const QqLoginResult& result);
// QQ's answer to a news share: "0" shared, any other text a failure.
bool answerQqShare(const std::string& result);

bool answerWeiboAuthorize(const WeiboAuthorizeResponse& response);

}  // namespace platform
