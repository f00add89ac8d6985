// Addresses that other apps open in the application reach the social SDKs' URL handlers. Any input
// must be refused or read without a crash, and a response that was read must come out of the
// address made from it unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/qq_sdk.h"
#include "platform/social/wechat_sdk.h"
#include "platform/social/weibo_sdk.h"

namespace {

using namespace platform;

// Keeps the last response passed to onResp; each call replaces the one before, so after a handled
// address it holds what that address gave, and it stays empty if nothing arrived.
struct WeChatLast : WeChatApiDelegate {
    std::optional<WeChatResponse> last;
    void onResp(const WeChatResponse& r) override { last = r; }
};
// Keeps the last Weibo response passed to the delegate, replacing any earlier one.
struct WeiboLast : WeiboSdkDelegate {
    std::optional<WeiboResponse> last;
    void didReceiveWeiboResponse(const WeiboResponse& r) override { last = r; }
};
// Serves both as the session delegate handed to QqOAuth and as the delegate for share replies;
// logins counts tencentDidLogin calls but is never checked.
struct QqLast : QqSessionDelegate, QqApiDelegate {
    int logins = 0;
    std::optional<QqShareResponse> last;
    void tencentDidLogin() override { ++logins; }
    void onResp(const QqShareResponse& r) override { last = r; }
};

// Two responses match only when they hold the same alternative. For an auth response, errCode,
// code and state must all be equal; any other response is read as a send-message response, and
// only errCode is compared.
bool sameWeChat(const WeChatResponse& a, const WeChatResponse& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<WeChatAuthResponse>(&a)) {
        const auto& y = std::get<WeChatAuthResponse>(b);
        return x->errCode == y.errCode && x->code == y.code && x->state == y.state;
    }
    return std::get<WeChatSendMessageResponse>(a).errCode == std::get<WeChatSendMessageResponse>(b).errCode;
}

// Compares status code, user ID and access token, reading both responses as the authorize
// alternative.
bool sameWeibo(const WeiboResponse& a, const WeiboResponse& b) {
    const auto& x = std::get<WeiboAuthorizeResponse>(a);
    const auto& y = std::get<WeiboAuthorizeResponse>(b);
    return x.statusCode == y.statusCode && x.userID == y.userID && x.accessToken == y.accessToken;
}

}  // namespace

// The same bytes go to all three SDKs. For each SDK that accepts them, the response must exist,
// the address rebuilt from it must be accepted again, and the second reading must equal the first
// on the compared fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);

    WeChatSdk weChat;
    weChat.registerApp("wx5f3c0a9d21b7e4c6", "VornTarnu");
    WeChatLast weChatApp;
    if (weChat.handleOpenURL(url, &weChatApp)) {
        WeChatLast again;
        // Fields outside sameWeChat need not survive responseUrl, and a failed handleOpenURL
        // short-circuits before again.last is read.
        if (!weChatApp.last || !weChat.handleOpenURL(weChat.responseUrl(*weChatApp.last), &again) ||
            !sameWeChat(*weChatApp.last, *again.last))
            __builtin_trap();
    }

    WeiboSdk weibo;
    weibo.registerApp("482913570");
    WeiboLast weiboApp;
    if (weibo.handleOpenURL(url, &weiboApp)) {
        WeiboLast again;
        if (!weiboApp.last || !weibo.handleOpenURL(weibo.responseUrl(*weiboApp.last), &again) ||
            !sameWeibo(*weiboApp.last, *again.last))
            __builtin_trap();
    }

    QqSdk qq;
    QqLast qqApp;
    // The OAuth object gives the SDK a session delegate while handleLoginUrl reads the address;
    // that call's result is ignored, so login addresses are checked only for not crashing.
    QqOAuth oauth(qq, "1104567890", &qqApp);
    qq.handleLoginUrl(url);
    if (qq.handleShareUrl(url, &qqApp)) {
        QqLast again;
        if (!qqApp.last || !qq.handleShareUrl(qq.shareResponseUrl(*qqApp.last), &again) ||
            again.last->result != qqApp.last->result || again.last->type != qqApp.last->type ||
            again.last->errorDescription != qqApp.last->errorDescription)
            __builtin_trap();
    }
    return 0;
}
