/*
 * Carries the application's launch and lifecycle hooks and routes incoming URLs and SDK answers.
 * didFinishLaunching builds the window, registers with WeChat and Weibo, settles the network flag,
 * then creates the root controller, shows it and starts analytics; the QQ share route later passes
 * the controller set there. The active and background hooks switch the idle timer. WeChat and
 * Weibo answers that report success are posted as notifications on the launch's notification
 * center, carrying the login code, or the user id and token.
 */
#include "app/vorn_tarnu_app_delegate.h"

#include <variant>

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "core/config.h"
#include "platform/launch/launch_context.h"
#include "platform/net/url_components.h"
#include "shell/tarnu_vc.h"

VornTarnuAppDelegate::VornTarnuAppDelegate() = default;

VornTarnuAppDelegate::~VornTarnuAppDelegate() = default;

void VornTarnuAppDelegate::setTarnu(std::shared_ptr<tarnuVc> tarnu) { tarnu_ = std::move(tarnu); }

bool VornTarnuAppDelegate::didFinishLaunching(platform::Application& application) {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const AppSettings& settings = AppSettings::Get();

    // The window takes the main screen's bounds as they are at launch.
    window_ = std::make_shared<platform::Window>(launch.mainScreen().bounds());
    window_->setBackgroundColor(platform::Color::white());

    // Registration results are not looked at: a failed one does not stop the launch.
    launch.weChat().registerApp(settings.WeChatAppId, settings.WeChatDescription);
    launch.weibo().registerApp(settings.WeiboAppKey);

    // The network flag is settled before any account request can run.
    Config::Instance().isExistenceNetwork();

    application.setStatusBarStyle(platform::StatusBarStyle::LightContent, true);

    // The whole construction of the root controller runs here, after the WeChat registration that
    // its user agent asks about.
    tarnu_ = tarnuVc::init();
    window_->setRootViewController(tarnu_);
    // The root controller is attached before makeKeyAndVisible, so the window first appears with
    // it in place.
    window_->makeKeyAndVisible();

    analyticsTrack();
    // Always true: a failed registration or probe does not refuse the launch.
    return true;
}

void VornTarnuAppDelegate::analyticsTrack() {
    platform::Analytics& analytics = platform::LaunchContext::current().analytics();
    analytics.setLogEnabled(false);
    // The key and scenario type are written into the shared config in place, after logging is
    // switched off and before start reads that config.
    analytics.sharedConfig().appKey = AppSettings::Get().AnalyticsKey;
    analytics.sharedConfig().scenarioType = 1;
    analytics.start(analytics.sharedConfig());
}

void VornTarnuAppDelegate::didBecomeActive(platform::Application& application) {
    // willResignActive leaves this unchanged, so the idle timer stays off until didEnterBackground
    // turns it back on.
    application.setIdleTimerDisabled(true);
}

void VornTarnuAppDelegate::willResignActive(platform::Application& /*application*/) {}

void VornTarnuAppDelegate::didEnterBackground(platform::Application& application) {
    application.setIdleTimerDisabled(false);
}

void VornTarnuAppDelegate::willEnterForeground(platform::Application& /*application*/) {}

void VornTarnuAppDelegate::willTerminate(platform::Application& /*application*/) {}

bool VornTarnuAppDelegate::openURL(platform::Application& /*application*/, const std::string& url,
                                   const std::string& /*sourceApplication*/) {
    return handleOpenURL(url);
}

bool VornTarnuAppDelegate::handleOpenURL(const std::string& url) {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const std::optional<platform::UrlComponents> parts = platform::parseUrl(url);
    // A URL whose host is "qzapp" goes only to QQ's login handler, and its answer is final even
    // when false; a URL that does not parse skips this test and goes down the chain.
    if (parts && parts->host == "qzapp") return launch.qq().handleLoginUrl(url);
    // The first handler that accepts ends the search; the order is fixed.
    if (launch.weibo().handleOpenURL(url, this)) return true;
    if (launch.weChat().handleOpenURL(url, this)) return true;
    // QQ's share handler is the last resort and gets the root controller, which is null before
    // didFinishLaunching has run.
    return launch.qq().handleShareUrl(url, tarnu_.get());
}

void VornTarnuAppDelegate::weChatResponse(const platform::WeChatResponse& response) {
    platform::NotificationCenter& center = platform::LaunchContext::current().notifications();
    if (const auto* auth = std::get_if<platform::WeChatAuthResponse>(&response)) {
        // A failed authorization posts nothing, while a successful one without a code still posts
        // with an empty userInfo object.
        if (auth->errCode != platform::kWeChatSuccess) return;
        nlohmann::json userInfo = nlohmann::json::object();
        if (auth->code) userInfo["code"] = *auth->code;
        center.post("WxloginSuccessed", nullptr, std::move(userInfo));
    } else if (const auto* share = std::get_if<platform::WeChatSendMessageResponse>(&response)) {
        // WeChat response kinds other than these two are ignored.
        if (share->errCode == platform::kWeChatSuccess) center.post("WxShareSuccessed");
    }
}

void VornTarnuAppDelegate::weiboResponse(const platform::WeiboResponse& response) {
    const auto* auth = std::get_if<platform::WeiboAuthorizeResponse>(&response);
    // Only a successful authorization that has both a user id and a token is posted; every other
    // Weibo response is dropped without notice.
    if (!auth || auth->statusCode != platform::kWeiboStatusSuccess || !auth->userID || !auth->accessToken) return;
    platform::LaunchContext::current().notifications().post("WbloginSuccessed", nullptr,
                                                            {{"userID", *auth->userID}, {"token", *auth->accessToken}});
}

void VornTarnuAppDelegate::weiboRequest(const platform::WeiboRequest& /*request*/) {}
