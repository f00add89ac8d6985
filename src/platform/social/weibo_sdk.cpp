/*
 * Keeps the registered app key and Weibo's installed flag, records each request and passes it to
 * the observer and the attached apps, and converts between "wb<appKey>" answer addresses and typed
 * authorize responses. Only the "response" location with type=authorize and an integer statusCode
 * is read; every other address is refused. Unlike WeChatSdk::sendReq, a request goes out whether
 * or not the app is installed.
 */
#include "platform/social/weibo_sdk.h"

#include "platform/social/social_apps.h"
#include "platform/social/social_url.h"

namespace platform {

namespace {

const char* const kResponseLocation = "response";
const char* const kAuthorizeType = "authorize";

}  // namespace

bool WeiboSdk::registerApp(const std::string& appKey) {
    if (appKey.empty()) return false;
    appKey_ = appKey;
    return true;
}

void WeiboSdk::attachApps(SocialApps* apps) {
    apps_ = apps;
    if (apps_) installed_ = apps_->isInstalled(SocialApp::Weibo);
}

// Without the Weibo app the real SDK signs in on a web page; either way the request goes out.
bool WeiboSdk::sendRequest(const WeiboRequest& request) {
    // Only registration is checked; installed_ plays no part here.
    if (appKey_.empty()) return false;
    sent_.push_back(request);
    if (observer_) observer_(request);
    if (apps_) apps_->presentWeiboRequest(request);
    return true;
}

bool WeiboSdk::handleOpenURL(const std::string& url, WeiboSdkDelegate* delegate) {
    if (appKey_.empty()) return false;
    std::optional<UrlComponents> parts = parseAppUrl(url);
    // The scheme is compared in lower case: key "ABC" answers on "wbabc".
    if (!parts || parts->scheme != lowerCaseScheme(scheme()) || parts->host != kResponseLocation || !parts->path.empty())
        return false;
    std::optional<int> statusCode = integerItem(*parts, "statusCode");
    // Both a whole-integer statusCode and type=authorize are needed; a missing type fails the
    // comparison.
    if (!statusCode || parts->queryValue("type") != kAuthorizeType) return false;

    WeiboResponse response =
        WeiboAuthorizeResponse{*statusCode, parts->queryValue("userID"), parts->queryValue("accessToken")};
    // True even with no delegate, since the address was recognised.
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
}

std::string WeiboSdk::responseUrl(const WeiboResponse& response) const {
    if (appKey_.empty()) return {};
    // std::get cannot throw here: the authorize response is the variant's only alternative.
    const auto& authorize = std::get<WeiboAuthorizeResponse>(response);
    QueryItems items{{"type", kAuthorizeType}, {"statusCode", std::to_string(authorize.statusCode)}};
    addOptionalItem(items, "userID", authorize.userID);
    addOptionalItem(items, "accessToken", authorize.accessToken);
    return makeAppUrl(lowerCaseScheme(scheme()), kResponseLocation, items);
}

}  // namespace platform
