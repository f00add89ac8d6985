// The social SDK stand-ins: an answer of the other app, written into the address it opens, comes
// back out of handleOpenURL as the same typed response; anything else is refused.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/social/qq_sdk.h"
#include "platform/social/wechat_sdk.h"
#include "platform/social/weibo_sdk.h"

namespace {

using namespace platform;

// These ids are used both to register and to build the expected schemes, such as kWeChatId +
// "://".
const std::string kWeChatId = "wx5f3c0a9d21b7e4c6";
const std::string kWeiboKey = "482913570";
const std::string kQqId = "1104567890";
// Text that must survive the trip through a query: separators, spaces, "%" and non-ASCII.
const std::string kAwkward = "a b&c=d/e?f#g%25+h 登录";

// Keeps every response in arrival order so the tests can match it by index against what was sent.
struct WeChatRecorder : WeChatApiDelegate {
    std::vector<WeChatResponse> responses;
    void onResp(const WeChatResponse& response) override { responses.push_back(response); }
};

struct WeiboRecorder : WeiboSdkDelegate {
    std::vector<WeiboResponse> responses;
    void didReceiveWeiboResponse(const WeiboResponse& response) override { responses.push_back(response); }
};

// One object serves as both the session delegate and the API delegate, with login events and share
// answers kept in separate lists. The tests check that the list not in use stays empty.
struct QqRecorder : QqSessionDelegate, QqApiDelegate {
    std::vector<std::string> events;
    std::vector<QqShareResponse> shares;
    void tencentDidLogin() override { events.push_back("login"); }
    void tencentDidNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancelled" : "failed"); }
    void onResp(const QqShareResponse& response) override { shares.push_back(response); }
};

// ---- WeChat ------------------------------------------------------------------------------------

TEST(WeChatSdk, AuthAndShareResponsesRoundTrip) {
    WeChatSdk sdk;
    // Registration comes first; an unregistered sdk refuses even a well-formed answer.
    ASSERT_TRUE(sdk.registerApp(kWeChatId, "VornTarnu"));
    // The cases cover a present and an absent optional code and state, the awkward text, and both
    // alternatives of the response variant.
    const WeChatResponse sent[] = {
        WeChatAuthResponse{kWeChatSuccess, "081Xyz", "321"},
        WeChatAuthResponse{kWeChatSuccess, kAwkward, std::nullopt},
        WeChatAuthResponse{kWeChatErrUserCancel, std::nullopt, "321"},
        WeChatSendMessageResponse{kWeChatSuccess},
        WeChatSendMessageResponse{kWeChatErrSentFail},
    };
    WeChatRecorder app;
    for (const WeChatResponse& response : sent) {
        std::string url = sdk.responseUrl(response);
        // rfind(..., 0) == 0 is a prefix test: the address must begin with the registered id
        // followed by "://".
        EXPECT_EQ(url.rfind(kWeChatId + "://", 0), 0u) << url;
        EXPECT_TRUE(sdk.handleOpenURL(url, &app)) << url;
    }
    ASSERT_EQ(app.responses.size(), std::size(sent));
    for (std::size_t i = 0; i < std::size(sent); ++i) {
        SCOPED_TRACE(i);
        // The variant alternatives must match first, so the std::get calls below cannot throw.
        ASSERT_EQ(app.responses[i].index(), sent[i].index());
        if (const auto* auth = std::get_if<WeChatAuthResponse>(&sent[i])) {
            const auto& got = std::get<WeChatAuthResponse>(app.responses[i]);
            EXPECT_EQ(got.errCode, auth->errCode);
            // Optional fields compare as optionals, so an absent code must come back absent rather
            // than empty.
            EXPECT_EQ(got.code, auth->code);
            EXPECT_EQ(got.state, auth->state);
        } else {
            EXPECT_EQ(std::get<WeChatSendMessageResponse>(app.responses[i]).errCode,
                      std::get<WeChatSendMessageResponse>(sent[i]).errCode);
        }
    }
}

TEST(WeChatSdk, RefusesAddressesThatAreNoAnswerOfItsOwn) {
    WeChatSdk sdk;
    WeChatRecorder app;
    EXPECT_FALSE(sdk.handleOpenURL(kWeChatId + "://oauth?errCode=0&code=x", &app)) << "not registered yet";
    ASSERT_TRUE(sdk.registerApp(kWeChatId, "VornTarnu"));
    // Each address breaks one rule: a wrong or missing scheme, a missing, non-decimal or
    // overflowing error code, a broken escape, an extra path, an unknown kind, a raw space, bytes
    // that are not UTF-8, or another sdk's scheme.
    const std::string refused[] = {
        "",
        "garbage",
        kWeChatId + ":oauth?errCode=0",
        "wx0000000000000000://oauth?errCode=0&code=x",  // another app's scheme
        "wb" + kWeiboKey + "://response?type=authorize&statusCode=0",
        kWeChatId + "://oauth",  // no error code
        kWeChatId + "://oauth?errCode=",
        kWeChatId + "://oauth?errCode=zero",
        kWeChatId + "://oauth?errCode=0x1",
        kWeChatId + "://oauth?errCode=99999999999999999999",
        kWeChatId + "://oauth?errCode=0&code=%zz",  // broken escape
        kWeChatId + "://oauth/more?errCode=0",
        kWeChatId + "://pay?errCode=0",                // a kind it does not know
        kWeChatId + "://oauth?errCode=0&code=a b",     // a raw space
        kWeChatId + "://oauth?errCode=0&code=%FF%FE",  // not UTF-8 text
        "javascript://oauth?errCode=0",
    };
    for (const std::string& url : refused) EXPECT_FALSE(sdk.handleOpenURL(url, &app)) << url;
    EXPECT_TRUE(app.responses.empty());
}

TEST(WeChatSdk, RequestsGoOutOnlyToAnInstalledApp) {
    WeChatSdk sdk;
    // The app starts out as not installed, yet an install URL is still offered.
    EXPECT_FALSE(sdk.isWXAppInstalled());
    EXPECT_FALSE(sdk.getWXAppInstallUrl().empty());
    sdk.registerApp(kWeChatId, "VornTarnu");
    // While the app is not installed, sendReq refuses even after registration.
    EXPECT_FALSE(sdk.sendReq(WeChatAuthRequest{"snsapi_userinfo", "321"}));

    std::vector<std::string> seen;
    // The observer sees each request that goes out; std::get assumes each one is an auth request.
    sdk.setRequestObserver([&](const WeChatRequest& r) { seen.push_back(std::get<WeChatAuthRequest>(r).scope); });
    sdk.setAppInstalled(true);
    EXPECT_TRUE(sdk.isWXAppInstalled());
    EXPECT_TRUE(sdk.sendReq(WeChatAuthRequest{"snsapi_userinfo", "321"}));
    ASSERT_EQ(sdk.sentRequests().size(), 1u);
    // sentRequests keeps the request with its state as sent.
    EXPECT_EQ(std::get<WeChatAuthRequest>(sdk.sentRequests()[0]).state, "321");
    EXPECT_EQ(seen, std::vector<std::string>{"snsapi_userinfo"});
}

// ---- Weibo -------------------------------------------------------------------------------------

TEST(WeiboSdk, AuthorizeResponseRoundTrips) {
    WeiboSdk sdk;
    ASSERT_TRUE(sdk.registerApp(kWeiboKey));
    const WeiboAuthorizeResponse sent[] = {
        {kWeiboStatusSuccess, "5829103344", "2.00abcDEF_token"},
        {kWeiboStatusSuccess, kAwkward, std::nullopt},
        {kWeiboStatusUserCancel, std::nullopt, std::nullopt},
    };
    WeiboRecorder app;
    for (const auto& response : sent) EXPECT_TRUE(sdk.handleOpenURL(sdk.responseUrl(response), &app));
    ASSERT_EQ(app.responses.size(), std::size(sent));
    for (std::size_t i = 0; i < std::size(sent); ++i) {
        const auto& got = std::get<WeiboAuthorizeResponse>(app.responses[i]);
        EXPECT_EQ(got.statusCode, sent[i].statusCode);
        EXPECT_EQ(got.userID, sent[i].userID);
        EXPECT_EQ(got.accessToken, sent[i].accessToken);
    }
    // Answer addresses begin with "wb", the key, and "://response?".
    EXPECT_EQ(sdk.responseUrl(sent[0]).rfind("wb" + kWeiboKey + "://response?", 0), 0u);
}

TEST(WeiboSdk, RefusesAddressesThatAreNoAnswerOfItsOwn) {
    WeiboSdk sdk;
    ASSERT_TRUE(sdk.registerApp(kWeiboKey));
    const std::string scheme = "wb" + kWeiboKey + "://";
    // Refused here: no "://", another key, a missing status code or type, a share type, a request
    // host, a non-numeric status, a truncated escape, an escape that decodes to bytes which are
    // not UTF-8, and a WeChat address.
    const std::string refused[] = {
        "",
        "wb" + kWeiboKey,
        "wb999://response?type=authorize&statusCode=0",
        scheme + "response?type=authorize",  // no status code
        scheme + "response?statusCode=0",    // no type
        scheme + "response?type=share&statusCode=0",
        scheme + "request?type=authorize&statusCode=0",
        scheme + "response?type=authorize&statusCode=-",
        scheme + "response?type=authorize&statusCode=0&userID=%4",
        scheme + "response?type=authorize&statusCode=0&accessToken=%ED%A0%80",  // a lone surrogate
        kWeChatId + "://oauth?errCode=0",
    };
    WeiboRecorder app;
    for (const std::string& url : refused) EXPECT_FALSE(sdk.handleOpenURL(url, &app)) << url;
    EXPECT_TRUE(app.responses.empty());
}

// ---- QQ ----------------------------------------------------------------------------------------

TEST(QqSdk, LoginAnswerReachesTheLoginObject) {
    QqSdk sdk;
    QqRecorder app;
    // Until a QqOAuth gives the sdk its app id, loginResponseUrl returns an empty string.
    EXPECT_TRUE(sdk.loginResponseUrl({0, "OPENID", "TOKEN"}).empty()) << "no app id before a login object";
    // Constructing the login object gives the sdk its app id and makes app its delegate.
    QqOAuth oauth(sdk, kQqId, &app);

    std::string url = sdk.loginResponseUrl({0, "OPENID" + kAwkward, "TOKEN"});
    EXPECT_EQ(url.rfind("tencent" + kQqId + "://qzapp/", 0), 0u);
    // handleLoginUrl takes no delegate; the answer goes to the QqOAuth, which stores openId and
    // accessToken and then tells app.
    EXPECT_TRUE(sdk.handleLoginUrl(url));
    EXPECT_EQ(oauth.openId(), "OPENID" + kAwkward);
    EXPECT_EQ(oauth.accessToken(), "TOKEN");

    // A ret of kQqLoginCancelled records "cancelled", and -5 records "failed".
    EXPECT_TRUE(sdk.handleLoginUrl(sdk.loginResponseUrl({kQqLoginCancelled, std::nullopt, std::nullopt})));
    EXPECT_TRUE(sdk.handleLoginUrl(sdk.loginResponseUrl({-5, std::nullopt, std::nullopt})));
    EXPECT_EQ(app.events, (std::vector<std::string>{"login", "cancelled", "failed"}));
    // A failed or cancelled login keeps the identity stored by the last success.
    EXPECT_EQ(oauth.openId(), "OPENID" + kAwkward) << "a failed login leaves the last identity";
}

TEST(QqSdk, RefusesLoginAddressesThatAreNoAnswer) {
    QqSdk sdk;
    QqRecorder app;
    auto oauth = std::make_unique<QqOAuth>(sdk, kQqId, &app);
    const std::string scheme = "tencent" + kQqId + "://";
    // Refused: another app id, a missing ret, a success lacking either openid or access_token,
    // another path, and a share answer.
    const std::string refused[] = {
        "",
        "tencent1://qzapp/login?ret=0&openid=o&access_token=t",
        scheme + "qzapp/login?openid=o&access_token=t",  // no result
        scheme + "qzapp/login?ret=0&openid=o",           // a login without its token
        scheme + "qzapp/login?ret=0&access_token=t",
        scheme + "qzapp/other?ret=0&openid=o&access_token=t",
        scheme + "response_from_qq?type=2&result=0",  // a share answer
    };
    for (const std::string& url : refused) EXPECT_FALSE(sdk.handleLoginUrl(url)) << url;
    EXPECT_TRUE(app.events.empty());

    std::string good = sdk.loginResponseUrl({0, "o", "t"});
    // Once the login object is destroyed, even a well-formed login address has no receiver and is
    // refused.
    oauth.reset();
    EXPECT_FALSE(sdk.handleLoginUrl(good)) << "no login object to receive it";
}

TEST(QqSdk, ShareAnswerRoundTripsAndIsToldApartFromLogin) {
    QqSdk sdk;
    QqRecorder app;
    QqOAuth oauth(sdk, kQqId, &app);
    // Each response has a type, a result kept as text, and an optional error description; the
    // third one uses type 0.
    const QqShareResponse sent[] = {
        {kQqResponseSendMessage, "0", std::nullopt},
        {kQqResponseSendMessage, "-4", "用户取消分享"},
        {0, "0", std::nullopt},
    };
    for (const auto& response : sent) EXPECT_TRUE(sdk.handleShareUrl(sdk.shareResponseUrl(response), &app));
    ASSERT_EQ(app.shares.size(), std::size(sent));
    for (std::size_t i = 0; i < std::size(sent); ++i) {
        EXPECT_EQ(app.shares[i].type, sent[i].type);
        EXPECT_EQ(app.shares[i].result, sent[i].result);
        EXPECT_EQ(app.shares[i].errorDescription, sent[i].errorDescription);
    }

    const std::string scheme = "tencent" + kQqId + "://";
    // handleShareUrl refuses a login address, a share answer missing its type or result, one for
    // another id, and garbage.
    const std::string refused[] = {sdk.loginResponseUrl({0, "o", "t"}), scheme + "response_from_qq?result=0",
                                   scheme + "response_from_qq?type=2", "tencent2://response_from_qq?type=2&result=0",
                                   "garbage"};
    for (const std::string& url : refused) EXPECT_FALSE(sdk.handleShareUrl(url, &app)) << url;
    EXPECT_EQ(app.shares.size(), std::size(sent));
    // Share answers never reach the login callbacks.
    EXPECT_TRUE(app.events.empty());
}

TEST(QqSdk, SendResultFollowsRegistrationInstallAndTheTest) {
    QqSdk sdk;
    QqNewsMessage news{"http://www.vorn.localhost/s", "title", "desc", "http://img"};
    // The result depends on the order of setup: with no QqOAuth the app is not registered; with
    // one, QQ is not installed; after setAppInstalled, the message is sent.
    EXPECT_EQ(sdk.sendNews(news), kQqSendAppNotRegistered);
    QqRecorder app;
    QqOAuth oauth(sdk, kQqId, &app);
    EXPECT_EQ(sdk.sendNews(news), kQqSendQqNotInstalled);
    // authorize is refused while QQ is not installed.
    EXPECT_FALSE(oauth.authorize({"get_user_info"}, false));

    sdk.setAppInstalled(true);
    EXPECT_EQ(sdk.sendNews(news), kQqSendSent);
    // The forced result applies to the next send only.
    sdk.setNextSendResult(kQqSendQqVersionTooLow);
    EXPECT_EQ(sdk.sendNews(news), kQqSendQqVersionTooLow);
    EXPECT_EQ(sdk.sendNews(news), kQqSendSent) << "a forced result holds once";
    // All five sendNews calls are recorded, including the two refused ones and the forced one.
    EXPECT_EQ(sdk.sentMessages().size(), 5u);

    // Once installed, authorize succeeds; only this request, with its three permissions, is
    // recorded, not the one refused earlier.
    EXPECT_TRUE(oauth.authorize({"get_user_info", "get_simple_userinfo", "add_share"}, false));
    ASSERT_EQ(sdk.authorizeRequests().size(), 1u);
    EXPECT_EQ(sdk.authorizeRequests()[0].permissions.size(), 3u);
}

}  // namespace
