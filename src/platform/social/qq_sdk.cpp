/*
 * Stands in for the QQ SDK. A QqOAuth registers its app id and itself with the QqSdk; authorize
 * records and forwards requests; the URL handlers parse answers on the "tencent<appId>" scheme,
 * handing login results to the registered login object and share results to the caller's delegate.
 * The response-URL builders form the addresses those handlers accept.
 */
#include "platform/social/qq_sdk.h"

#include "platform/social/social_apps.h"
#include "platform/social/social_url.h"

namespace platform {

namespace {

const char* const kLoginHost = "qzapp";
const char* const kLoginPath = "/login";
const char* const kShareHost = "response_from_qq";

}  // namespace

QqOAuth::QqOAuth(QqSdk& sdk, std::string appId, QqSessionDelegate* delegate)
    : sdk_(sdk), appId_(std::move(appId)), delegate_(delegate) {
    sdk_.appId_ = appId_;
    sdk_.loginObject_ = this;
}

QqOAuth::~QqOAuth() {
    // Clears only when still registered, so destroying an older login object leaves a newer one in
    // place.
    if (sdk_.loginObject_ == this) sdk_.loginObject_ = nullptr;
}

bool QqOAuth::authorize(const std::vector<std::string>& permissions, bool inSafari) {
    // True means handed on, not logged in; with no apps attached the request is only recorded and
    // observed.
    if (!sdk_.installed_) return false;
    QqAuthorizeRequest request{permissions, inSafari};
    sdk_.authorizeRequests_.push_back(request);
    if (sdk_.authorizeObserver_) sdk_.authorizeObserver_(request);
    if (sdk_.apps_) sdk_.apps_->presentQqAuthorize(request);
    return true;
}

void QqOAuth::receive(const QqLoginResult& result) {
    if (result.ret == 0) {
        openId_ = result.openId;
        accessToken_ = result.accessToken;
        if (delegate_) delegate_->tencentDidLogin();
    } else if (delegate_) {
        // A ret of kQqLoginCancelled reports cancelled; any other nonzero ret reports a plain
        // failure.
        delegate_->tencentDidNotLogin(result.ret == kQqLoginCancelled);
    }
}

void QqSdk::attachApps(SocialApps* apps) {
    apps_ = apps;
    // With null apps, installed_ keeps its earlier value, as set by setAppInstalled.
    if (apps_) installed_ = apps_->isInstalled(SocialApp::Qq);
}

bool QqSdk::handleLoginUrl(const std::string& url) {
    if (appId_.empty() || !loginObject_) return false;
    std::optional<UrlComponents> parts = parseAppUrl(url);
    if (!parts || parts->scheme != scheme() || parts->host != kLoginHost || parts->path != kLoginPath) return false;
    std::optional<int> ret = integerItem(*parts, "ret");
    if (!ret) return false;
    QqLoginResult result{*ret, parts->queryValue("openid"), parts->queryValue("access_token")};
    // A login without its identity is no answer of QQ's.
    if (result.ret == 0 && (!result.openId || !result.accessToken)) return false;
    loginObject_->receive(result);
    return true;
}

int QqSdk::sendNews(const QqNewsMessage& message) {
    sentMessages_.push_back(message);
    int result = kQqSendSent;
    // Precedence: a forced result, then a missing app id, then missing QQ; the message is recorded
    // in every case, but only a sent one reaches the observer and the apps.
    if (nextSendResult_) {
        result = *nextSendResult_;
        nextSendResult_.reset();
    } else if (appId_.empty()) {
        result = kQqSendAppNotRegistered;
    } else if (!installed_) {
        result = kQqSendQqNotInstalled;
    }
    if (result == kQqSendSent) {
        if (shareObserver_) shareObserver_(message);
        if (apps_) apps_->presentQqShare(message);
    }
    return result;
}

bool QqSdk::handleShareUrl(const std::string& url, QqApiDelegate* delegate) {
    if (appId_.empty()) return false;
    std::optional<UrlComponents> parts = parseAppUrl(url);
    if (!parts || parts->scheme != scheme() || parts->host != kShareHost || !parts->path.empty()) return false;
    std::optional<int> type = integerItem(*parts, "type");
    std::optional<std::string> result = parts->queryValue("result");
    if (!type || !result) return false;
    QqShareResponse response{*type, *result, parts->queryValue("error_description")};
    if (delegate) delegate->onResp(response);
    return true;
}

std::string QqSdk::loginResponseUrl(const QqLoginResult& result) const {
    if (appId_.empty()) return {};
    QueryItems items{{"ret", std::to_string(result.ret)}};
    addOptionalItem(items, "openid", result.openId);
    addOptionalItem(items, "access_token", result.accessToken);
    // Absent openid or access_token are left out; the result is an address on the same scheme,
    // host and path that handleLoginUrl checks.
    return makeAppUrl(scheme(), std::string(kLoginHost) + kLoginPath, items);
}

std::string QqSdk::shareResponseUrl(const QqShareResponse& response) const {
    if (appId_.empty()) return {};
    QueryItems items{{"type", std::to_string(response.type)}, {"result", response.result}};
    addOptionalItem(items, "error_description", response.errorDescription);
    return makeAppUrl(scheme(), kShareHost, items);
}

}  // namespace platform
