#pragma once
// The other apps (WeChat, QQ, Weibo) and the system's Weibo account, as a backend stands in for
// them: which are on the device, and where the SDKs hand the requests the application sends. The
// backend shows each request (headless: the test reads it; desktop: a dialog) and answers the way
// the app does on the phone, later and on the main loop, by opening the application with the
// SDK's response address (Application::handleIncomingURL with e.g. WeChatSdk::responseUrl).
// A launch gets its stand-in through LaunchContext::Parts; without one no app is installed.
#include <string>

#include "platform/social/qq_sdk.h"
#include "platform/social/wechat_sdk.h"
#include "platform/social/weibo_sdk.h"

namespace platform {

enum class SocialApp { WeChat, Qq, Weibo };

class SocialApps {
public:
    virtual ~SocialApps() = default;

    // Asked when a launch starts; the launch's SDKs keep the answer.
    virtual bool isInstalled(SocialApp app) const = 0;
    // Whether the system's share composer serves `serviceType` (a Weibo account is set up).
    virtual bool isComposerAvailable(const std::string& serviceType) const = 0;

    // Each request the application hands to an app; the answer comes later, if ever.
    virtual void presentWeChatRequest(const WeChatRequest& request) = 0;
    virtual void presentQqAuthorize(const QqAuthorizeRequest& request) = 0;
    virtual void presentQqShare(const QqNewsMessage& message) = 0;
    virtual void presentWeiboRequest(const WeiboRequest& request) = 0;
};

}  // namespace platform
