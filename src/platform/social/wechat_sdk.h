#pragma once
// Stand-in of the WeChat client SDK. Requests go to the WeChat app (simulated by the backend: the
// test in the headless one, a dialog on the desktop); the app answers by opening the application's
// URL scheme, the registered app id, e.g. "<appId>://oauth?errCode=0&code=...&state=...", which the
// application hands to handleOpenURL.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/views/image.h"

namespace platform {

class SocialApps;

// Error codes of a response.
inline constexpr int kWeChatSuccess = 0;
inline constexpr int kWeChatErrCommon = -1;
inline constexpr int kWeChatErrUserCancel = -2;
inline constexpr int kWeChatErrSentFail = -3;
inline constexpr int kWeChatErrAuthDenied = -4;

// Scenes of a message.
inline constexpr int kWeChatSceneSession = 0;   // a chat
inline constexpr int kWeChatSceneTimeline = 1;  // moments

struct WeChatAuthRequest {
    std::string scope;
    std::string state;
};

// A web page shared as a message.
struct WeChatMediaMessage {
    std::string title;
    std::string description;
    ImagePtr thumbImage;  // none: WeChat shows its own
    std::string webpageUrl;
};

struct WeChatSendMessageRequest {
    bool textOnly = false;
    WeChatMediaMessage message;
    int scene = kWeChatSceneSession;
};

using WeChatRequest = std::variant<WeChatAuthRequest, WeChatSendMessageRequest>;

struct WeChatAuthResponse {
    int errCode = kWeChatSuccess;
    std::optional<std::string> code;
    std::optional<std::string> state;
};

struct WeChatSendMessageResponse {
    int errCode = kWeChatSuccess;
};

using WeChatResponse = std::variant<WeChatAuthResponse, WeChatSendMessageResponse>;

class WeChatApiDelegate {
public:
    virtual ~WeChatApiDelegate() = default;
    virtual void onResp(const WeChatResponse& /*response*/) {}
};

class WeChatSdk {
public:
    // Remembers the app id, whose text is the URL scheme WeChat answers on. False for an empty id.
    bool registerApp(const std::string& appId, const std::string& description);
    bool isWXAppInstalled() const { return installed_; }
    // Address of WeChat's page in the app store.
    std::string getWXAppInstallUrl() const;

    // Hands a request to the WeChat app (the backend's stand-in shows it); false when the app is
    // not registered or WeChat is missing.
    bool sendReq(const WeChatRequest& request);

    // Takes an answer of the WeChat app: true when the address is one (the registered scheme and a
    // well-formed response), after the delegate (when given) has received the typed response.
    bool handleOpenURL(const std::string& url, WeChatApiDelegate* delegate);

    // The address through which the WeChat app returns `response` to the registered application;
    // empty before registration.
    std::string responseUrl(const WeChatResponse& response) const;

    // ---- controls of the stand-in --------------------------------------------------------------
    // The backend's stand-in of the other apps (non-owning; null: none): it says whether WeChat is
    // installed and is shown every request.
    void attachApps(SocialApps* apps);
    void setAppInstalled(bool installed) { installed_ = installed; }
    // Called with every request handed to the app (the desktop answers it through a dialog).
    void setRequestObserver(std::function<void(const WeChatRequest&)> observer) { observer_ = std::move(observer); }
    const std::vector<WeChatRequest>& sentRequests() const { return sent_; }
    const std::string& registeredAppId() const { return appId_; }
    const std::string& registeredDescription() const { return description_; }

private:
    std::string appId_;
    std::string description_;
    bool installed_ = false;
    SocialApps* apps_ = nullptr;
    std::function<void(const WeChatRequest&)> observer_;
    std::vector<WeChatRequest> sent_;
};

}  // namespace platform
