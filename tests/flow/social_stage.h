#pragma once
// The whole client against the stand-in servers (account server, WeChat's token service) with the
// other apps installed as the test says: the stage for the social logins and the shares. It starts
// a login or a share the way the player or the page does, lets the other app answer, and reads
// what reached the servers and the page.
//
//     SocialStage stage;
//     ASSERT_TRUE(stage.postFromPage("wxLogin"));
//     ASSERT_TRUE(stage.apps().grantWeChatLogin("CODE1"));
//     ASSERT_TRUE(stage.settle([&] { return stage.openLogins().size() == 1; }));
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "maker/stand_in_server.h"
#include "platform/headless/headless_social_apps.h"
#include "support/client_launch.h"

namespace flowtest {

struct SocialDevice {
    bool weChat = true;
    bool qq = true;
    bool weibo = true;
    bool weiboAccount = true;  // the system composer serves Sina Weibo
};

class SocialStage {
public:
    explicit SocialStage(SocialDevice device = {});
    ~SocialStage();
    SocialStage(const SocialStage&) = delete;
    SocialStage& operator=(const SocialStage&) = delete;

    maker::StandInServer& server() { return server_; }
    vorntest::ClientLaunch& client() { return client_; }
    tarnuVc& tarnu() { return client_.tarnu(); }
    platform::headless::HeadlessSocialApps& apps() { return client_.launch().controls().social(); }

    // The page posts a bridge message from its main frame; then the loop drains.
    bool postFromPage(const std::string& name, const nlohmann::json& body = nlohmann::json::object());
    // The loop runs (tasks from other threads included) until `done`, then drains. False when it
    // never came.
    bool settle(const std::function<bool()>& done);
    // Settles until the open login's reply reloaded the page or an alert shows.
    bool settleLogin();

    std::vector<maker::RecordedRequest> openLogins() const;
    std::vector<maker::RecordedRequest> tokenRequests() const;
    // The scripts the client ran in the page since the stage was set up.
    std::vector<std::string> pageScripts();
    std::size_t loadCount();

private:
    maker::StandInServer server_;
    vorntest::ClientLaunch client_;
    std::size_t scriptsAtStart_ = 0;
};

}  // namespace flowtest
