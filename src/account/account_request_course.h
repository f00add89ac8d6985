#pragma once
// What every account request shares: the network test before sending, the post through
// SharedHttpClient, and the reading of the reply up to the hand-over of the login.
#include <functional>
#include <optional>
#include <vector>

#include "api/endpoints.h"
#include "api/server_reply.h"
#include "platform/net/http_cookie.h"
#include "platform/net/http_transport.h"

class tarnuVc;

namespace account {

inline constexpr const char* kNoNetworkText = "错误 网络无连接";

// The self-hiding bar at the top of the controller's root view.
void showNoNetworkBar(tarnuVc& controller);

// True while the network flag is up; otherwise shows the bar, and the request must not be sent.
bool networkTestPasses(tarnuVc& controller);

// Posts the request's address (empty body) through SharedHttpClient. The callbacks run on the main
// loop, and only while the controller still exists.
using ReplyCallback = std::function<void(tarnuVc& controller, const platform::HttpResponse& reply)>;
void postAccountRequest(tarnuVc& controller, const api::Request& request, ReplyCallback success, ReplyCallback failure);

struct AcceptedLogin {
    api::ServerReply reply;
    std::vector<platform::HttpCookie> cookies;  // set by the reply for the address it answered
};

// The common success callback: a reply whose status is not 1 (or that is no JSON object) shows the
// alert "提示" with its "info" and gives nullopt; status 1 gives the reply and its login cookies.
std::optional<AcceptedLogin> acceptLogin(tarnuVc& controller, const platform::HttpResponse& reply);

}  // namespace account
