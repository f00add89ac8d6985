#pragma once
// The step between WeChat's authorization and the open login: the authorization code is traded for
// the player's WeChat identity (the union id) at WeChat's access-token service. The request runs on
// the background queue; its answer comes back to the main loop.
#include <optional>
#include <string>

#include "platform/net/background_queue.h"

class tarnuVc;

namespace account {

inline constexpr const char* kWeChatAuthFailedText = "微信登录授权验证失败，请重新登录！";

// WeChatTokenEndpoint with the app id, the app secret and the code, each percent-encoded. The
// address carries the secret: it never goes into a log line.
std::string weChatTokenAddress(const std::string& code);

// The union id of the token service's reply: the text "unionid" of a JSON object. WeChat's error
// object, a reply that is not an object, and an empty or non-text "unionid" give none.
std::optional<std::string> unionIdOfTokenReply(const std::string& reply);

// Starts the token request for `code` and returns; the open login (or the failure alert) follows
// on the main loop while the controller lives.
void requestWeChatIdentity(tarnuVc& controller, const std::string& code);

// Background: GET the address; the whole body when it is UTF-8 text, nothing when no answer came.
std::optional<std::string> fetchWeChatToken(platform::BackgroundQueue::Job& job, const std::string& address);

// Main thread: the open login with the reply's union id and the authorization code, or the alert.
void weChatTokenArrived(tarnuVc& controller, const std::string& code, const std::optional<std::string>& reply);

// The alert "提示" / kWeChatAuthFailedText / "取消".
void showWeChatAuthFailed(tarnuVc& controller);

}  // namespace account
