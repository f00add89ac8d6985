#pragma once
// Stand-in of the Weibo client SDK. The Weibo app answers by opening "wb<appKey>://response?...",
// which the application hands to handleOpenURL.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class SocialApps;

// Status codes of a response.
inline constexpr int kWeiboStatusSuccess = 0;
inline constexpr int kWeiboStatusUserCancel = -1;
inline constexpr int kWeiboStatusSentFail = -2;
inline constexpr int kWeiboStatusAuthDeny = -3;

struct WeiboAuthorizeRequest {
    std::string redirectURI;
    std::string scope;
    nlohmann::json userInfo;  // carried with the request, never read back
};

using WeiboRequest = std::variant<WeiboAuthorizeRequest>;

struct WeiboAuthorizeResponse {
    int statusCode = kWeiboStatusSuccess;
    std::optional<std::string> userID;
    std::optional<std::string> accessToken;
};

using WeiboResponse = std::variant<WeiboAuthorizeResponse>;

class WeiboSdkDelegate {
public:
    virtual ~WeiboSdkDelegate() = default;
    virtual void didReceiveWeiboResponse(const WeiboResponse& response) = 0;
};

class WeiboSdk {
public:
    // Remembers the app key; the answers come on "wb<appKey>". False for an empty key.
    bool registerApp(const std::string& appKey);
    bool isWeiboAppInstalled() const { return installed_; }

    // Hands a request to the Weibo app (the backend's stand-in shows it); false before registration.
    bool sendRequest(const WeiboRequest& request);

    // Takes an answer of the Weibo app: true when the address is one, after the delegate (when
    // given) has received the typed response.
    bool handleOpenURL(const std::string& url, WeiboSdkDelegate* delegate);

    // The address through which the Weibo app returns `response`; empty before registration.
    std::string responseUrl(const WeiboResponse& response) const;

    // ---- controls of the stand-in --------------------------------------------------------------
    // The backend's stand-in of the other apps (non-owning; null: none): it says whether Weibo is
    // installed and is shown every request.
    void attachApps(SocialApps* apps);
    void setAppInstalled(bool installed) { installed_ = installed; }
    void setRequestObserver(std::function<void(const WeiboRequest&)> observer) { observer_ = std::move(observer); }
    const std::vector<WeiboRequest>& sentRequests() const { return sent_; }
    const std::string& registeredAppKey() const { return appKey_; }

private:
    std::string scheme() const { return "wb" + appKey_; }

    std::string appKey_;
    bool installed_ = false;
    SocialApps* apps_ = nullptr;
    std::function<void(const WeiboRequest&)> observer_;
    std::vector<WeiboRequest> sent_;
};

}  // namespace platform
