#pragma once
// The test's hand on the other apps: which are installed, whether the system has a Weibo account
// for the composer, what the application sent each app, and each app's answer. An answer goes back
// the way the app returns on the phone: the application is opened with the SDK's response address,
// in a run-loop task (drain the loop to see it handled). The device's settings and the records hold
// across relaunches; answering needs a running launch. Main thread only.
//
//     social.setInstalled(SocialApp::WeChat, true);
//     ... the client sends an authorization request ...
//     EXPECT_TRUE(social.grantWeChatLogin("CODE1"));
//     app.runLoop().drain();
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/compose_view_controller.h"
#include "platform/social/social_apps.h"

namespace platform::headless {

class HeadlessSocialApps : public SocialApps {
public:
    // ---- the device ----------------------------------------------------------------------------
    // None is installed at first. A change reaches the running launch's SDK at once.
    void setInstalled(SocialApp app, bool installed);
    bool isInstalled(SocialApp app) const override;
    // No account at first.
    void setComposerAvailable(bool available) { composerAvailable_ = available; }
    bool isComposerAvailable(const std::string& serviceType) const override;

    // ---- what the application sent, oldest first -----------------------------------------------
    const std::vector<WeChatRequest>& weChatRequests() const { return weChat_.sent; }
    const std::vector<QqAuthorizeRequest>& qqAuthorizeRequests() const { return qqAuthorize_.sent; }
    const std::vector<QqNewsMessage>& qqShares() const { return qqShare_.sent; }
    const std::vector<WeiboRequest>& weiboRequests() const { return weibo_.sent; }

    // The composer now showing over the running launch's window; nullptr when none.
    ComposeViewController* composer() const;

    // ---- answers --------------------------------------------------------------------------------
    // Each answers the oldest unanswered request of its kind; false (nothing sent) when there is
    // none or no launch runs.

    // WeChat's authorization: granted with a code, or refused with an error code (kWeChatErr...).
    // The request's state comes back with it.
    bool grantWeChatLogin(const std::string& code);
    bool refuseWeChatLogin(int errCode);
    // A message to a chat or moments: 0 sent, or an error code.
    bool answerWeChatShare(int errCode);

    bool grantQqLogin(const std::string& openId, const std::string& accessToken);
    // kQqLoginCancelled or any other failure code.
    bool refuseQqLogin(int ret);
    // "0" shared; any other text a failure.
    bool answerQqShare(const std::string& result);

    bool grantWeiboLogin(const std::string& userID, const std::string& accessToken);
    // kWeiboStatus... codes; a response without user id and token.
    bool refuseWeiboLogin(int statusCode);

    // The player sends or cancels the composer now showing (in a run-loop task).
    bool finishComposer(ComposeResult result);

    // ---- SocialApps -----------------------------------------------------------------------------
    void presentWeChatRequest(const WeChatRequest& request) override;
    void presentQqAuthorize(const QqAuthorizeRequest& request) override;
    void presentQqShare(const QqNewsMessage& message) override;
    void presentWeiboRequest(const WeiboRequest& request) override;

private:
    template <class T>
    struct Record {
        std::vector<T> sent;
        std::vector<bool> answered;
        void add(const T& request) {
            sent.push_back(request);
            answered.push_back(false);
        }
    };

    // The oldest unanswered WeChat request of kind R, marked answered; nullptr when none.
    template <class R>
    const R* takeWeChat();
    template <class T>
    static const T* take(Record<T>& record);
    bool answerWeChatLogin(int errCode, std::optional<std::string> code);

    bool installed_[3] = {false, false, false};
    bool composerAvailable_ = false;
    Record<WeChatRequest> weChat_;
    Record<QqAuthorizeRequest> qqAuthorize_;
    Record<QqNewsMessage> qqShare_;
    Record<WeiboRequest> weibo_;
};

}  // namespace platform::headless
