#pragma once
// Stand-in of the QQ client SDK: the login object, news shares, and the two URL handlers through
// which the QQ app answers on "tencent<appId>://": "qzapp/login?..." for a login,
// "response_from_qq?..." for a share.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class QqSdk;
class SocialApps;

// Results of a share send.
inline constexpr int kQqSendFailed = -1;
inline constexpr int kQqSendSent = 0;
inline constexpr int kQqSendQqNotInstalled = 1;
inline constexpr int kQqSendApiNotSupported = 2;
inline constexpr int kQqSendMessageTypeInvalid = 3;
inline constexpr int kQqSendMessageContentNull = 4;
inline constexpr int kQqSendMessageContentInvalid = 5;
inline constexpr int kQqSendAppNotRegistered = 6;
inline constexpr int kQqSendAppShareAsync = 7;
inline constexpr int kQqSendQqVersionTooLow = 10002;

// Type of a share response.
inline constexpr int kQqResponseSendMessage = 2;

// The login object's delegate.
class QqSessionDelegate {
public:
    virtual ~QqSessionDelegate() = default;
    virtual void tencentDidLogin() = 0;
    virtual void tencentDidNotLogin(bool /*cancelled*/) {}
    virtual void tencentDidNotNetWork() {}
};

struct QqLoginResult {
    int ret = 0;  // 0 logged in; kQqLoginCancelled; anything else failed
    std::optional<std::string> openId;
    std::optional<std::string> accessToken;
};
inline constexpr int kQqLoginCancelled = 1;

// The login object. Making one registers its app id with the SDK; the SDK hands login answers to
// the one made last while it lives.
class QqOAuth {
public:
    QqOAuth(QqSdk& sdk, std::string appId, QqSessionDelegate* delegate);
    ~QqOAuth();
    QqOAuth(const QqOAuth&) = delete;
    QqOAuth& operator=(const QqOAuth&) = delete;

    // Asks the QQ app to sign the player in; false when QQ is missing.
    bool authorize(const std::vector<std::string>& permissions, bool inSafari);

    const std::string& appId() const { return appId_; }
    const std::optional<std::string>& openId() const { return openId_; }
    const std::optional<std::string>& accessToken() const { return accessToken_; }

private:
    friend class QqSdk;
    void receive(const QqLoginResult& result);

    QqSdk& sdk_;
    std::string appId_;
    QqSessionDelegate* delegate_;
    std::optional<std::string> openId_;
    std::optional<std::string> accessToken_;
};

struct QqAuthorizeRequest {
    std::vector<std::string> permissions;
    bool inSafari = false;
};

struct QqNewsMessage {
    std::string url;
    std::string title;
    std::string description;
    std::string previewImageUrl;
};

struct QqShareResponse {
    int type = kQqResponseSendMessage;
    std::string result;  // "0" for done
    std::optional<std::string> errorDescription;
};

// Receiver of share answers.
class QqApiDelegate {
public:
    virtual ~QqApiDelegate() = default;
    virtual void onResp(const QqShareResponse& response) = 0;
};

class QqSdk {
public:
    bool isQQInstalled() const { return installed_; }

    // The login answer handler ("qzapp" addresses): true when the address is a login answer for
    // the registered app and a login object lives to receive it.
    bool handleLoginUrl(const std::string& url);

    // Hands a news share to the QQ app and returns the send result (kQqSend...).
    int sendNews(const QqNewsMessage& message);

    // The share answer handler: true when the address is a share answer, after the delegate
    // (when given) has received it.
    bool handleShareUrl(const std::string& url, QqApiDelegate* delegate);

    // Addresses through which the QQ app answers; empty before a login object registered the app.
    std::string loginResponseUrl(const QqLoginResult& result) const;
    std::string shareResponseUrl(const QqShareResponse& response) const;

    // ---- controls of the stand-in --------------------------------------------------------------
    // The backend's stand-in of the other apps (non-owning; null: none): it says whether QQ is
    // installed and is shown every authorization and every share that goes out.
    void attachApps(SocialApps* apps);
    void setAppInstalled(bool installed) { installed_ = installed; }
    // The result of the next sendNews, whatever the state (then back to the normal rules).
    void setNextSendResult(int result) { nextSendResult_ = result; }
    void setAuthorizeObserver(std::function<void(const QqAuthorizeRequest&)> o) { authorizeObserver_ = std::move(o); }
    void setShareObserver(std::function<void(const QqNewsMessage&)> o) { shareObserver_ = std::move(o); }
    const std::vector<QqAuthorizeRequest>& authorizeRequests() const { return authorizeRequests_; }
    const std::vector<QqNewsMessage>& sentMessages() const { return sentMessages_; }
    const std::string& registeredAppId() const { return appId_; }

private:
    friend class QqOAuth;
    std::string scheme() const { return "tencent" + appId_; }

    std::string appId_;
    QqOAuth* loginObject_ = nullptr;
    bool installed_ = false;
    SocialApps* apps_ = nullptr;
    std::optional<int> nextSendResult_;
    std::function<void(const QqAuthorizeRequest&)> authorizeObserver_;
    std::function<void(const QqNewsMessage&)> shareObserver_;
    std::vector<QqAuthorizeRequest> authorizeRequests_;
    std::vector<QqNewsMessage> sentMessages_;
};

}  // namespace platform
