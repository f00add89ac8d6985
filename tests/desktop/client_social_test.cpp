// Social login and sharing in the desktop window: the page asks, the other app's stand-in dialog
// shows what was asked, and its answer comes back through the URL routing to the client, which
// logs in against the stand-in servers or tells the page of the share.
#include <functional>
#include <string>

#include <gtk/gtk.h>

#include "client_fixture.h"
#include "maker/account_endpoints.h"
#include "maker/wechat_token_endpoint.h"
#include "platform/social/compose_view_controller.h"
#include "social_dialog_press.h"
#include "support/view_queries.h"

using namespace desktoptest;

namespace {

class ClientSocial : public ClientTest {
protected:
    platform::gtk::SocialAppDialog* dialog() { return session->socialApps().openDialog(); }
    bool waitForDialog() {
        return waitFor([&] { return dialog() != nullptr; });
    }
    ::testing::AssertionResult press(const std::string& title) {
        return pressDialogButton(session->socialApps(), context().runLoop(), title);
    }
};

TEST_F(ClientSocial, WeChatLoginFromThePageLogsInAgainstTheStandIn) {
    start();
    ASSERT_TRUE(waitForReports("load"));
    ASSERT_TRUE(tarnu().loginMainView->isVisible()) << "no stored login";

    runInPage("post('wxLogin', null)");
    ASSERT_TRUE(waitForDialog());
    EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(dialog()->window()))), "WeChat");
    EXPECT_EQ(dialog()->texts(), (std::vector<std::string>{"authorize", "scope: snsapi_userinfo"}));
    ASSERT_TRUE(press("grant"));

    // The code goes to WeChat's token service, its union id to the account server's open login.
    ASSERT_TRUE(waitFor([&] { return !server.requestsTo(maker::kOpenLoginPath).empty(); }));
    const auto tokenRequests = server.requestsTo(maker::weChatTokenPath());
    ASSERT_EQ(tokenRequests.size(), 1u);
    EXPECT_EQ(tokenRequests[0].queryValue("code"), "desktop-code-1");
    const auto openLogins = server.requestsTo(maker::kOpenLoginPath);
    ASSERT_EQ(openLogins.size(), 1u);
    const std::string unionId = maker::weChatUnionIdFor("desktop-code-1");
    EXPECT_EQ(openLogins[0].queryValue("openid"), unionId);
    EXPECT_EQ(openLogins[0].queryValue("opentype"), "wx");

    // Logged in: the login is stored and the page is reloaded with its cookies.
    ASSERT_TRUE(waitForReports("load", 2));
    EXPECT_EQ(context().userDefaults().string("sns_user"), "wx_" + unionId);
    const std::string uid = context().userDefaults().string("sns_uid").value_or("");
    ASSERT_FALSE(uid.empty());
    const std::string pageCookies = lastReport("load")["cookie"].get<std::string>();
    EXPECT_NE(pageCookies.find("sns_uid=" + uid), std::string::npos) << pageCookies;
    EXPECT_NE(pageCookies.find("sns_user=wx_" + unionId), std::string::npos) << pageCookies;
    EXPECT_FALSE(tarnu().loginMainView->isVisible());
}

TEST_F(ClientSocial, AShareFromThePageSentInTheOtherAppCallsThePagesCnzz) {
    struct Case {
        std::string type;
        std::function<::testing::AssertionResult()> send;
    };
    const Case cases[] = {
        {"1",  // a WeChat chat: the WeChat stand-in's dialog
         [this]() -> ::testing::AssertionResult {
             if (!waitForDialog()) return ::testing::AssertionFailure() << "no dialog came up";
             if (dialog()->texts().front() != "share to chat")
                 return ::testing::AssertionFailure() << "asked " << dialog()->texts().front();
             return press("send");
         }},
        {"4",  // Weibo: the system's composer, drawn in the window and clicked through it
         [this]() -> ::testing::AssertionResult {
             platform::Button* post = nullptr;
             waitFor([&] { return (post = vorntest::findButton(platform::ComposeViewController::kPostTitle)); });
             if (!post) return ::testing::AssertionFailure() << "no composer came up";
             if (!click(*post)) return ::testing::AssertionFailure() << "the click did not reach the composer";
             return ::testing::AssertionSuccess();
         }},
    };
    start();
    ASSERT_TRUE(waitForReports("load"));
    std::size_t shared = 0;
    for (const Case& share : cases) {
        SCOPED_TRACE("type " + share.type);
        runInPage("post('iosShare', Object.assign({}, sampleShare, {type: '" + share.type + "'}))");
        ASSERT_TRUE(share.send());
        ASSERT_TRUE(waitForReports("cnzz", ++shared));
    }
}

}  // namespace
