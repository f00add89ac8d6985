/*
 * Keeps the registered app id and WeChat's installed flag, records each request and passes it to
 * the observer and the attached apps, and converts between the answer addresses the WeChat app
 * opens and typed responses. registerApp must come first: sendReq, handleOpenURL and responseUrl
 * all refuse or return empty while the id is empty. An answer's scheme is the id in ASCII lower
 * case, its host names the response kind ("oauth" or "sendmessage"), and it must carry an integer
 * errCode item.
 */
#include "platform/social/wechat_sdk.h"

#include "platform/base/ascii_text.h"
#include "platform/social/social_apps.h"
#include "platform/social/social_url.h"

namespace platform {

namespace {

const char* const kAuthLocation = "oauth";
const char* const kSendMessageLocation = "sendmessage";

}  // namespace

bool WeChatSdk::registerApp(const std::string& appId, const std::string& description) {
    if (appId.empty()) return false;
    appId_ = appId;
    description_ = description;
    return true;
}

std::string WeChatSdk::getWXAppInstallUrl() const { return "https://itunes.apple.com/cn/app/id414478124?mt=8"; }

void WeChatSdk::attachApps(SocialApps* apps) {
    apps_ = apps;
    // installed_ takes the apps' answer at attach time; with null apps it keeps its last value.
    if (apps_) installed_ = apps_->isInstalled(SocialApp::WeChat);
}

bool WeChatSdk::sendReq(const WeChatRequest& request) {
    if (appId_.empty() || !installed_) return false;
    // Recorded first, then passed to the observer and then to the apps, in that order.
    sent_.push_back(request);
    if (observer_) observer_(request);
    if (apps_) apps_->presentWeChatRequest(request);
    return true;
}

bool WeChatSdk::handleOpenURL(const std::string& url, WeChatApiDelegate* delegate) {
    if (appId_.empty()) return false;
    std::optional<UrlComponents> parts = parseAppUrl(url);
    // A path after the host, e.g. "<id>://oauth/x?errCode=0", is refused, as is any scheme other
    // than the lower-cased id.
    if (!parts || parts->scheme != asciiLower(appId_) || !parts->path.empty()) return false;
    std::optional<int> errCode = integerItem(*parts, "errCode");
    // Without a whole-integer errCode the address is not an answer: "errCode=abc" or "errCode=1x"
    // returns false and the delegate hears nothing.
    if (!errCode) return false;

    WeChatResponse response;
    if (parts->host == kAuthLocation) {
        // code and state are read from the query items of those names; errCode is the value
        // already parsed above.
        response = WeChatAuthResponse{*errCode, parts->queryValue("code"), parts->queryValue("state")};
    } else if (parts->host == kSendMessageLocation) {
        response = WeChatSendMessageResponse{*errCode};
    } else {
        return false;
    }
    // True whether or not a delegate was given, since the address was still recognised.
    if (delegate) delegate->onResp(response);
    return true;
}

std::string WeChatSdk::responseUrl(const WeChatResponse& response) const {
    if (appId_.empty()) return {};
    QueryItems items;
    if (const auto* auth = std::get_if<WeChatAuthResponse>(&response)) {
        items.emplace_back("errCode", std::to_string(auth->errCode));
        addOptionalItem(items, "code", auth->code);
        addOptionalItem(items, "state", auth->state);
        return makeAppUrl(asciiLower(appId_), kAuthLocation, items);
    }
    // Anything that is not an auth response is the variant's only other alternative, a
    // send-message response.
    const auto& send = std::get<WeChatSendMessageResponse>(response);
    items.emplace_back("errCode", std::to_string(send.errCode));
    return makeAppUrl(asciiLower(appId_), kSendMessageLocation, items);
}

}  // namespace platform
