// The URLs through which the WeChat, QQ and Weibo apps answer: which SDK each reaches, what the
// client answers the system, and the notifications that WeChat and Weibo results become.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/launch/launch_context.h"
#include "support/client_launch.h"

namespace {

using vorntest::ClientLaunch;

// Every notification of the three names the application delegate posts, in order.
class PostedNotifications {
public:
    explicit PostedNotifications(platform::NotificationCenter& center) : center_(center) {
        for (const char* name : {"WxloginSuccessed", "WbloginSuccessed", "WxShareSuccessed"})
            ids_.push_back(center.addObserver(name, [this](const platform::Notification& n) {
                EXPECT_EQ(n.object, nullptr) << n.name;
                posted.push_back({n.name, n.userInfo});
            }));
    }
    ~PostedNotifications() {
        for (auto id : ids_) center_.removeObserver(id);
    }

    struct Posted {
        std::string name;
        nlohmann::json userInfo;
        bool operator==(const Posted&) const = default;
    };
    std::vector<Posted> posted;

private:
    platform::NotificationCenter& center_;
    std::vector<platform::NotificationCenter::ObserverId> ids_;
};

void PrintTo(const PostedNotifications::Posted& p, std::ostream* os) { *os << p.name << " " << p.userInfo.dump(); }

class UrlRouting : public ::testing::Test {
protected:
    UrlRouting() { client.start(); }

    bool open(const std::string& url) { return client.context().application().handleIncomingURL(url, "other.app"); }
    platform::LaunchContext& launch() { return client.context(); }

    // An app's answer and the notifications it must post.
    template <class Response>
    struct Answer {
        const char* what;
        Response response;
        std::vector<PostedNotifications::Posted> expected;
    };
    // Opens the answer's address (made by `sdk`) and compares the notifications it posted.
    template <class Sdk, class Response>
    void expectPosts(Sdk& sdk, const Answer<Response>& answer) {
        SCOPED_TRACE(answer.what);
        notifications.posted.clear();
        const std::string url = sdk.responseUrl(answer.response);
        ASSERT_FALSE(url.empty());
        EXPECT_TRUE(open(url));
        EXPECT_EQ(notifications.posted, answer.expected);
    }

    ClientLaunch client;
    PostedNotifications notifications{client.context().notifications()};
};

TEST_F(UrlRouting, WeChatResultsBecomeNotifications) {
    const Answer<platform::WeChatResponse> answers[] = {
        {"authorized", platform::WeChatAuthResponse{0, "CODE1", "321"}, {{"WxloginSuccessed", {{"code", "CODE1"}}}}},
        {"authorized without code",
         platform::WeChatAuthResponse{0, std::nullopt, "321"},
         {{"WxloginSuccessed", nlohmann::json::object()}}},
        {"denied", platform::WeChatAuthResponse{platform::kWeChatErrAuthDenied, std::nullopt, "321"}, {}},
        {"cancelled", platform::WeChatAuthResponse{platform::kWeChatErrUserCancel, "CODE2", "321"}, {}},
        {"shared", platform::WeChatSendMessageResponse{0}, {{"WxShareSuccessed", nullptr}}},
        {"share cancelled", platform::WeChatSendMessageResponse{platform::kWeChatErrUserCancel}, {}},
    };
    for (const auto& answer : answers) expectPosts(launch().weChat(), answer);
}

TEST_F(UrlRouting, DeniedWeChatLoginLeavesALaterShareToldApart) {
    platform::WeChatSdk& weChat = launch().weChat();
    EXPECT_TRUE(open(weChat.responseUrl(platform::WeChatAuthResponse{platform::kWeChatErrAuthDenied, {}, {}})));
    EXPECT_TRUE(open(weChat.responseUrl(platform::WeChatSendMessageResponse{0})));
    ASSERT_EQ(notifications.posted.size(), 1u);
    EXPECT_EQ(notifications.posted[0].name, "WxShareSuccessed");
}

TEST_F(UrlRouting, WeiboLoginNeedsSuccessAndBothIdentityValues) {
    const Answer<platform::WeiboAuthorizeResponse> answers[] = {
        {"authorized", {0, "U1", "T1"}, {{"WbloginSuccessed", {{"userID", "U1"}, {"token", "T1"}}}}},
        {"no token", {0, "U1", std::nullopt}, {}},
        {"no user id", {0, std::nullopt, "T1"}, {}},
        {"cancelled", {platform::kWeiboStatusUserCancel, "U1", "T1"}, {}},
        {"denied", {platform::kWeiboStatusAuthDeny, "U1", "T1"}, {}},
    };
    // The Weibo handler takes its answers whatever they say: each opens.
    for (const auto& answer : answers) expectPosts(launch().weibo(), answer);
}

TEST_F(UrlRouting, QzappHostGoesToTheQqLoginHandlerOnly) {
    platform::QqSdk& qq = launch().qq();
    const std::string login = qq.loginResponseUrl({0, "OPENID", "ACCESS"});
    ASSERT_NE(login.find("://qzapp"), std::string::npos) << login;
    EXPECT_TRUE(open(login));
    EXPECT_EQ(client.tarnu().oauth->openId(), "OPENID");
    EXPECT_EQ(client.tarnu().oauth->accessToken(), "ACCESS");

    // Whatever its scheme, a qzapp address gets the QQ login handler's answer and nothing else.
    const std::string weiboShaped = launch().weibo().responseUrl(platform::WeiboAuthorizeResponse{0, "U1", "T1"});
    const std::string scheme = weiboShaped.substr(0, weiboShaped.find("://"));
    EXPECT_FALSE(open(scheme + "://qzapp/login?ret=0&openid=X&access_token=Y"));
    EXPECT_TRUE(notifications.posted.empty());
    EXPECT_EQ(client.tarnu().oauth->openId(), "OPENID");
}

TEST_F(UrlRouting, QqShareAnswersAreTakenAndUnknownAddressesRefused) {
    platform::QqSdk& qq = launch().qq();
    platform::QqShareResponse response;
    response.result = "0";
    EXPECT_TRUE(open(qq.shareResponseUrl(response)));
    EXPECT_TRUE(notifications.posted.empty());

    // No handler takes it: the QQ share handler's refusal is the answer.
    EXPECT_FALSE(open("https://www.example.com/page"));
    EXPECT_FALSE(open("not a url"));
}

}  // namespace
