// Logins with a WeChat, QQ or Weibo identity: started from the start screen's buttons or from the
// page, answered by the other app, ended in the account server's open login; WeChat's step through
// its token service and the ways that step fails.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/utils.h"
#include "flow/social_stage.h"
#include "maker/account_server.h"
#include "maker/wechat_token_endpoint.h"
#include "platform/launch/launch_context.h"
#include "support/api_requests.h"
#include "support/view_queries.h"

using flowtest::SocialDevice;
using flowtest::SocialStage;
using maker::RecordedRequest;
using maker::Reply;

namespace {

// The single failure text used for every broken WeChat login step.
const char* const kAuthFailed = "微信登录授权验证失败，请重新登录！";

// The open login's query as the client must send it: values encoded, signed over the raw values.
std::string openLoginQuery(const std::string& openid, const std::string& openType, const std::string& token,
                           const std::string& time) {
    // The signature is an MD5 over the raw, unencoded values concatenated as app id, openid, open
    // type, time and signing key. Only the query copies of openid and token are URL-encoded.
    const std::string sign =
        maker::md5Hex(AppSettings::Get().AppId + openid + openType + time + AppSettings::Get().SigningKey);
    // The parameter order is part of the check, since the whole raw query is compared as one
    // string.
    return "appid=" + AppSettings::Get().AppId + "&openid=" + Utils::urlEncodedString(openid) +
           "&opentype=" + openType + "&time=" + time + "&sign=" + sign + "&token=" + Utils::urlEncodedString(token) +
           "&aid=" + AppSettings::Get().Aid;
}

void expectAuthFailedAlert() {
    EXPECT_EQ(vorntest::topAlertTitle(), "提示");
    EXPECT_EQ(vorntest::topAlertMessage(), kAuthFailed);
    EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"取消"});
}

// One way to log in: how it is started, how the other app answers, and the openid, open type and
// token the open login must carry.
struct LoginWay {
    const char* what;
    std::function<void(SocialStage&)> start;
    std::function<bool(SocialStage&)> answer;  // the other app agrees
    std::string openid, openType, token;
};

TEST(SocialLoginFlow, EachWayFromButtonOrPageEndsInTheOpenLogin) {
    // The code holds '/', '+', '=' and a space so that encoding mistakes in the token show up.
    const std::string code = "021aBc/+= 3Xy";
    const auto tap = [](long tag) { return [tag](SocialStage&) { EXPECT_TRUE(vorntest::tapTag(tag)); }; };
    const auto page = [](const char* name) {
        return [name](SocialStage& stage) { EXPECT_TRUE(stage.postFromPage(name)); };
    };
    const auto weChat = [code](SocialStage& stage) { return stage.apps().grantWeChatLogin(code); };
    const auto qq = [](SocialStage& stage) { return stage.apps().grantQqLogin("QQ0PENID+1", "qq/token=1"); };
    const auto weibo = [](SocialStage& stage) { return stage.apps().grantWeiboLogin("5829103344", "2.00ab&c"); };
    // For WeChat the openid is the union id the token service derives from the code, and the token
    // is the code itself. QQ and Weibo pass the other app's values straight through.
    const LoginWay ways[] = {
        {"WeChat button", tap(102), weChat, maker::weChatUnionIdFor(code), "wx", code},
        {"page wxLogin", page("wxLogin"), weChat, maker::weChatUnionIdFor(code), "wx", code},
        {"QQ button", tap(103), qq, "QQ0PENID+1", "qq", "qq/token=1"},
        {"page qqLogin", page("qqLogin"), qq, "QQ0PENID+1", "qq", "qq/token=1"},
        {"page wbLogin", page("wbLogin"), weibo, "5829103344", "sina", "2.00ab&c"},
    };
    for (const LoginWay& way : ways) {
        SCOPED_TRACE(way.what);
        SocialStage stage;
        way.start(stage);
        ASSERT_TRUE(way.answer(stage)) << "the other app got no request";
        stage.client().drain();
        ASSERT_TRUE(stage.settleLogin());

        const std::vector<RecordedRequest> sent = stage.openLogins();
        // On failure the message shows the alert text, if any, to explain why no open login was
        // sent.
        ASSERT_EQ(sent.size(), 1u) << vorntest::topAlertMessage().value_or("");
        EXPECT_TRUE(vorntest::isApiPost(sent[0]));
        // The client picks the time itself, so it is read back from the request and used to
        // rebuild the expected query and signature.
        const std::string time = sent[0].queryValue("time").value_or("");
        EXPECT_EQ(sent[0].rawQuery, openLoginQuery(way.openid, way.openType, way.token, time));
        // The account server took it: the player is logged in and the page reloaded.
        EXPECT_EQ(stage.loadCount(), 2u);
        // The stored user is the open type and openid joined by an underscore, such as
        // "qq_QQ0PENID+1".
        EXPECT_EQ(stage.client().context().userDefaults().string("sns_user"), way.openType + "_" + way.openid);
        // Only the WeChat ways pass through the token service, exactly once each.
        EXPECT_EQ(stage.tokenRequests().size(), way.openType == "wx" ? 1u : 0u);
    }
}

// All three starts run on one stage with no answers, so only the outgoing requests are checked.
TEST(SocialLoginFlow, StartsAskTheOtherAppsForWhatTheLoginNeeds) {
    SocialStage stage;
    ASSERT_TRUE(stage.postFromPage("wxLogin"));
    ASSERT_TRUE(stage.postFromPage("qqLogin"));
    ASSERT_TRUE(stage.postFromPage("wbLogin"));

    ASSERT_EQ(stage.apps().weChatRequests().size(), 1u);
    const auto& weChat = std::get<platform::WeChatAuthRequest>(stage.apps().weChatRequests()[0]);
    EXPECT_EQ(weChat.scope, "snsapi_userinfo");
    EXPECT_EQ(weChat.state, "321");

    ASSERT_EQ(stage.apps().qqAuthorizeRequests().size(), 1u);
    EXPECT_EQ(stage.apps().qqAuthorizeRequests()[0].permissions,
              (std::vector<std::string>{"get_user_info", "get_simple_userinfo", "add_share"}));
    EXPECT_FALSE(stage.apps().qqAuthorizeRequests()[0].inSafari);

    ASSERT_EQ(stage.apps().weiboRequests().size(), 1u);
    const auto& weibo = std::get<platform::WeiboAuthorizeRequest>(stage.apps().weiboRequests()[0]);
    EXPECT_EQ(weibo.redirectURI, AppSettings::Get().WeiboRedirectUri);
    EXPECT_EQ(weibo.scope, "all");
    EXPECT_EQ(weibo.userInfo, nlohmann::json({{"SSO_From", "SendMessageToWeiboViewController"},
                                              {"Other_Info_1", 123},
                                              {"Other_Info_2", {"obj1", "obj2"}},
                                              {"Other_Info_3", {{"key1", "obj1"}, {"key2", "obj2"}}}}));
    // With no app answering, nothing reaches the account server.
    EXPECT_TRUE(stage.openLogins().empty());
}

TEST(SocialLoginFlow, TheTokenRequestCarriesAppIdSecretCodeAndGrantTypeInOrder) {
    SocialStage stage;
    // The code mixes reserved characters, a space and a non-ASCII 'é', which must appear as its
    // UTF-8 bytes %C3%A9.
    const std::string code = "0a1/B+c d&é=";
    ASSERT_TRUE(stage.postFromPage("wxLogin"));
    ASSERT_TRUE(stage.apps().grantWeChatLogin(code));
    stage.client().drain();
    ASSERT_TRUE(stage.settleLogin());

    const std::vector<RecordedRequest> sent = stage.tokenRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].scheme, "https");
    EXPECT_EQ(sent[0].host, "api.wechat.localhost");
    // The whole raw query is compared, so the parameter order appid, secret, code, grant_type is
    // enforced.
    EXPECT_EQ(sent[0].rawQuery, "appid=" + Utils::urlEncodedString(AppSettings::Get().WeChatAppId) +
                                    "&secret=" + Utils::urlEncodedString(AppSettings::Get().WeChatAppSecret) +
                                    "&code=0a1%2FB%2Bc%20d%26%C3%A9%3D&grant_type=authorization_code");
    EXPECT_EQ(sent[0].queryValue("code"), code);
    ASSERT_EQ(stage.openLogins().size(), 1u);
    EXPECT_EQ(stage.openLogins()[0].queryValue("token"), code) << "the code, not WeChat's access token";
}

TEST(SocialLoginFlow, AFailedTokenStepShowsTheAlertAndNoOpenLogin) {
    struct Case {
        const char* what;
        std::function<void(maker::StandInServer&)> serve;
    };
    // reply installs a handler that always returns the given answer. fault makes the server
    // misbehave at the transport level instead.
    const auto reply = [](Reply answer) {
        return [answer](maker::StandInServer& server) {
            server.handle(maker::weChatTokenPath(), [answer](const RecordedRequest&) { return answer; });
        };
    };
    const auto fault = [](maker::Fault kind) {
        return [kind](maker::StandInServer& server) { server.setFault(maker::weChatTokenPath(), kind); };
    };
    // Every malformed or unusable reply must end the same way: the union id has to be a non-empty
    // JSON string inside an object.
    const Case cases[] = {
        {"WeChat's error object", reply(Reply::json({{"errcode", 40029}, {"errmsg", "invalid code"}}))},
        {"an array", reply(Reply::text("[\"oU1\"]"))},
        {"a bare text", reply(Reply::text("\"oU1\""))},
        {"an empty union id", reply(Reply::json({{"openid", "o1"}, {"unionid", ""}}))},
        {"a numeric union id", reply(Reply::json({{"unionid", 12345}}))},
        {"no JSON", reply(Reply::html("<html>busy</html>"))},
        {"not UTF-8", reply(Reply::text("{\"unionid\":\"oU\xff\xfe\"}"))},
        {"an empty body", reply(Reply::text(""))},
        {"a server error", fault(maker::Fault::ServerError)},
        {"a dropped connection", fault(maker::Fault::DropConnection)},
        {"a garbled body", fault(maker::Fault::GarbledBody)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SocialStage stage;
        c.serve(stage.server());
        ASSERT_TRUE(stage.postFromPage("wxLogin"));
        ASSERT_TRUE(stage.apps().grantWeChatLogin("CODE1"));
        stage.client().drain();
        // Waits until some alert appears, since the token reply arrives asynchronously.
        ASSERT_TRUE(stage.settle([] { return vorntest::topAlert() != nullptr; }));
        expectAuthFailedAlert();
        // The failed step is not retried, and the page is not reloaded.
        EXPECT_EQ(stage.tokenRequests().size(), 1u);
        EXPECT_TRUE(stage.openLogins().empty());
        EXPECT_EQ(stage.loadCount(), 1u);
    }
}

// Both logins are started before anything settles, so the two token requests carry the same code.
TEST(SocialLoginFlow, ACodeUsedTwiceIsRefusedByWeChat) {
    SocialStage stage;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(stage.postFromPage("wxLogin"));
        ASSERT_TRUE(stage.apps().grantWeChatLogin("SAMECODE"));
        stage.client().drain();
    }
    // The second use is refused by the token service: one alert appears while the first login
    // still completes and reloads the page.
    ASSERT_TRUE(stage.settle([&] { return stage.tokenRequests().size() == 2 && vorntest::topAlert() != nullptr; }));
    ASSERT_TRUE(stage.settle([&] { return stage.loadCount() == 2; }));
    expectAuthFailedAlert();
    EXPECT_EQ(stage.openLogins().size(), 1u);
}

TEST(SocialLoginFlow, AWeChatAnswerWithoutCodeShowsTheAlertAndAsksNobody) {
    SocialStage stage;
    platform::LaunchContext& launch = stage.client().context();
    // A success code of 0 with no authorization code and state "321" is still treated as a failed
    // login.
    const std::string url = launch.weChat().responseUrl(platform::WeChatAuthResponse{0, std::nullopt, "321"});
    EXPECT_TRUE(launch.application().handleIncomingURL(url, "com.tencent.xin"));
    stage.client().drain();
    expectAuthFailedAlert();
    EXPECT_TRUE(stage.tokenRequests().empty());
    EXPECT_TRUE(stage.openLogins().empty());
}

TEST(SocialLoginFlow, WithoutWeChatThePageOpensWeChatsInstallAddress) {
    SocialStage stage(SocialDevice{.weChat = false});
    ASSERT_TRUE(stage.postFromPage("wxLogin"));
    platform::LaunchContext& launch = stage.client().context();
    // The install address is opened instead of sending a request, and the start screen has no
    // WeChat button (tag 102).
    EXPECT_EQ(launch.application().openedURLs(), std::vector<std::string>{launch.weChat().getWXAppInstallUrl()});
    EXPECT_TRUE(stage.apps().weChatRequests().empty());
    EXPECT_EQ(vorntest::findByTag(102), nullptr) << "no WeChat button without WeChat";
}

TEST(SocialLoginFlow, ARefusedOrCancelledLoginShowsNothing) {
    struct Case {
        const char* what;
        const char* message;
        std::function<bool(SocialStage&)> answer;
    };
    const Case cases[] = {
        {"WeChat denied", "wxLogin",
         [](SocialStage& s) { return s.apps().refuseWeChatLogin(platform::kWeChatErrAuthDenied); }},
        {"WeChat cancelled", "wxLogin",
         [](SocialStage& s) { return s.apps().refuseWeChatLogin(platform::kWeChatErrUserCancel); }},
        {"QQ cancelled", "qqLogin", [](SocialStage& s) { return s.apps().refuseQqLogin(platform::kQqLoginCancelled); }},
        {"QQ failed", "qqLogin", [](SocialStage& s) { return s.apps().refuseQqLogin(-5); }},
        {"Weibo cancelled", "wbLogin",
         [](SocialStage& s) { return s.apps().refuseWeiboLogin(platform::kWeiboStatusUserCancel); }},
        {"Weibo denied", "wbLogin",
         [](SocialStage& s) { return s.apps().refuseWeiboLogin(platform::kWeiboStatusAuthDeny); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SocialStage stage;
        // Snapshot of the visible texts, so any new text or alert after the refusal is caught.
        const std::vector<std::string> before = vorntest::visibleTexts();
        ASSERT_TRUE(stage.postFromPage(c.message));
        ASSERT_TRUE(c.answer(stage));
        stage.client().drain();
        EXPECT_EQ(vorntest::topAlert(), nullptr);
        EXPECT_EQ(vorntest::visibleTexts(), before);
        EXPECT_TRUE(stage.tokenRequests().empty());
        EXPECT_TRUE(stage.openLogins().empty());
        // The player stays on the login view, free to try again.
        EXPECT_TRUE(stage.tarnu().loginMainView->isVisible());
    }
}

// Waits in real time, without running the loop, until `done`.
bool waitFor(const std::function<bool()>& done) {
    // Polls every 10 ms for at most 6000 rounds, about 60 seconds. The final done() call lets a
    // condition met after the last poll still count.
    for (int i = 0; i < 6000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(SocialLoginFlow, ARelaunchWhileTheTokenRequestRunsDropsItSafely) {
    SocialStage stage;
    // WeChat's service holds the request until the test lets it go.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    // The handler runs on the server side and blocks there. It captures a copy of the shared
    // future, so it does not depend on this scope.
    stage.server().handle(maker::weChatTokenPath(), [released](const RecordedRequest&) {
        released.wait();
        return Reply::json({{"unionid", "oU-late"}});
    });
    ASSERT_TRUE(stage.postFromPage("wxLogin"));
    ASSERT_TRUE(stage.apps().grantWeChatLogin("CODE1"));
    stage.client().drain();
    // Only real-time waiting works here: draining the loop would not advance a request held by the
    // server.
    ASSERT_TRUE(waitFor([&] { return stage.tokenRequests().size() == 1; }));

    // The launch is replaced while the request is still held; its late reply must then be ignored
    // without an alert or an open login.
    stage.client().relaunch();
    release->set_value();
    stage.client().drain();
    EXPECT_EQ(vorntest::topAlert(), nullptr);
    EXPECT_TRUE(stage.openLogins().empty());
}

TEST(SocialLoginFlow, ATokenReplyQueuedForADroppedLaunchIsNotHandled) {
    SocialStage stage;
    ASSERT_TRUE(stage.postFromPage("wxLogin"));
    ASSERT_TRUE(stage.apps().grantWeChatLogin("CODE1"));
    stage.client().drain();
    // The answer is queued on the launch's main loop, not yet handled.
    ASSERT_TRUE(waitFor([&] { return stage.client().runLoop().pendingTasks() > 0; }));

    stage.client().relaunch();
    stage.client().drain();
    EXPECT_EQ(vorntest::topAlert(), nullptr);
    EXPECT_TRUE(stage.openLogins().empty());
    // The new launch does not send the token request again.
    EXPECT_EQ(stage.tokenRequests().size(), 1u);
}

}  // namespace
