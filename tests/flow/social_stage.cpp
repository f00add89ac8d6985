#include "flow/social_stage.h"

#include "maker/account_endpoints.h"
#include "maker/wechat_token_endpoint.h"
#include "support/view_queries.h"

namespace flowtest {

SocialStage::SocialStage(SocialDevice device) {
    using platform::SocialApp;
    apps().setInstalled(SocialApp::WeChat, device.weChat);
    apps().setInstalled(SocialApp::Qq, device.qq);
    apps().setInstalled(SocialApp::Weibo, device.weibo);
    apps().setComposerAvailable(device.weiboAccount);
    startClient();
    // Scripts run during start-up are counted here so that pageScripts slices them off and returns
    // only later ones.
    scriptsAtStart_ = client().page().evaluatedScripts().size();
}

bool SocialStage::postFromPage(const std::string& name, const nlohmann::json& body) {
    const bool posted = client().page().postMessage(name, body);
    drain();
    return posted;
}

bool SocialStage::settleLogin() {
    const std::size_t loads = loadCount();
    // The load count is taken first, so settling ends on a newer load or on any alert on top.
    return settle([&] { return loadCount() > loads || vorntest::topAlert() != nullptr; });
}

std::vector<maker::RecordedRequest> SocialStage::openLogins() const {
    return server().requestsTo(maker::kOpenLoginPath);
}

std::vector<maker::RecordedRequest> SocialStage::tokenRequests() const {
    return server().requestsTo(maker::weChatTokenPath());
}

std::vector<std::string> SocialStage::pageScripts() {
    const std::vector<std::string>& all = client().page().evaluatedScripts();
    return {all.begin() + static_cast<std::ptrdiff_t>(scriptsAtStart_), all.end()};
}

}  // namespace flowtest
