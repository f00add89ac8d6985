#include "flow/social_stage.h"

#include <gtest/gtest.h>

#include "core/config.h"
#include "maker/account_endpoints.h"
#include "maker/wechat_token_endpoint.h"
#include "support/stand_in.h"
#include "support/view_queries.h"

namespace flowtest {

namespace {

constexpr double kSocialReplySeconds = 60;

}  // namespace

SocialStage::SocialStage(SocialDevice device)
    : server_(vorntest::standInOptions()), client_({.connectTo = server_.connectTo()}) {
    using platform::SocialApp;
    apps().setInstalled(SocialApp::WeChat, device.weChat);
    apps().setInstalled(SocialApp::Qq, device.qq);
    apps().setInstalled(SocialApp::Weibo, device.weibo);
    apps().setComposerAvailable(device.weiboAccount);
    client_.start();
    client_.page().finishNavigation();
    client_.drain();
    EXPECT_TRUE(Config::Instance().isNetworkRunning());
    scriptsAtStart_ = client_.page().evaluatedScripts().size();
}

SocialStage::~SocialStage() = default;

bool SocialStage::postFromPage(const std::string& name, const nlohmann::json& body) {
    const bool posted = client_.page().postMessage(name, body);
    client_.drain();
    return posted;
}

bool SocialStage::settle(const std::function<bool()>& done) {
    const bool came = client_.runLoop().runUntil(done, kSocialReplySeconds);
    client_.drain();
    return came;
}

bool SocialStage::settleLogin() {
    const std::size_t loads = loadCount();
    return settle([&] { return loadCount() > loads || vorntest::topAlert() != nullptr; });
}

std::vector<maker::RecordedRequest> SocialStage::openLogins() const { return server_.requestsTo(maker::kOpenLoginPath); }

std::vector<maker::RecordedRequest> SocialStage::tokenRequests() const {
    return server_.requestsTo(maker::weChatTokenPath());
}

std::vector<std::string> SocialStage::pageScripts() {
    const std::vector<std::string>& all = client_.page().evaluatedScripts();
    return {all.begin() + static_cast<std::ptrdiff_t>(scriptsAtStart_), all.end()};
}

std::size_t SocialStage::loadCount() { return client_.page().loads().size(); }

}  // namespace flowtest
