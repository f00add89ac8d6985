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
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_social_apps.h"
#include "support/client_stage.h"

namespace flowtest {

struct SocialDevice {
    bool weChat = true;
    bool qq = true;
    bool weibo = true;
    bool weiboAccount = true;  // the system composer serves Sina Weibo
};

class SocialStage : public vorntest::ClientStage {
public:
    explicit SocialStage(SocialDevice device = {});

    platform::headless::HeadlessSocialApps& apps() { return controls().social(); }

    // The page posts a bridge message from its main frame; then the loop drains.
    bool postFromPage(const std::string& name, const nlohmann::json& body = nlohmann::json::object());
    // Settles until the open login's reply reloaded the page or an alert shows.
    bool settleLogin();

    std::vector<maker::RecordedRequest> openLogins() const;
    std::vector<maker::RecordedRequest> tokenRequests() const;
    // The scripts the client ran in the page since the stage was set up.
    std::vector<std::string> pageScripts();

private:
    std::size_t scriptsAtStart_ = 0;
};

}  // namespace flowtest
