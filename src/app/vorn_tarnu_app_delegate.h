#pragma once
// The application delegate: builds the window and the root controller at launch, registers with
// the social SDKs, starts the network probe and the analytics, keeps the screen awake while
// active, and routes the URLs through which the WeChat, QQ and Weibo apps answer. WeChat and Weibo
// results become the notifications "WxloginSuccessed", "WbloginSuccessed" and "WxShareSuccessed".
#include <memory>
#include <string>

#include "core/rotation_flag_owner.h"
#include "platform/social/wechat_sdk.h"
#include "platform/social/weibo_sdk.h"
#include "platform/views/application.h"
#include "platform/views/window.h"

class tarnuVc;

class VornTarnuAppDelegate : public platform::ApplicationDelegate,
                             public platform::WeiboSdkDelegate,
                             public platform::WeChatApiDelegate,
                             public RotationFlagOwner {
public:
    VornTarnuAppDelegate();
    ~VornTarnuAppDelegate() override;

    bool didFinishLaunching(platform::Application& application) override;
    void didBecomeActive(platform::Application& application) override;
    void willResignActive(platform::Application& application) override;
    void didEnterBackground(platform::Application& application) override;
    void willEnterForeground(platform::Application& application) override;
    void willTerminate(platform::Application& application) override;
    // Both of the phone's open-URL entry points share this body.
    bool openURL(platform::Application& application, const std::string& url,
                 const std::string& sourceApplication) override;
    bool handleOpenURL(const std::string& url);

    void analyticsTrack();

    void weChatResponse(const platform::WeChatResponse& response);
    void weiboResponse(const platform::WeiboResponse& response);
    void weiboRequest(const platform::WeiboRequest& request);

    // The SDKs' callbacks.
    void onResp(const platform::WeChatResponse& response) override { weChatResponse(response); }
    void didReceiveWeiboResponse(const platform::WeiboResponse& response) override { weiboResponse(response); }

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<platform::Window> window) { window_ = std::move(window); }
    const std::shared_ptr<tarnuVc>& tarnu() const { return tarnu_; }
    void setTarnu(std::shared_ptr<tarnuVc> tarnu);
    // Written only by a rotation reset that nothing calls; nothing reads it.
    bool allowRotation() const { return allowRotation_; }
    void setAllowRotation(bool allow) override { allowRotation_ = allow; }

private:
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<tarnuVc> tarnu_;
    bool allowRotation_ = false;
};
