// The login between the application and the game page, across relaunches: a login the page hands
// over, a login reply from the account server, and the page's logout link.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/app_settings.h"
#include "maker/stand_in_server.h"
#include "platform/launch/launch_context.h"
#include "platform/net/http_cookie.h"
#include "support/client_launch.h"
#include "support/cookie_header.h"
#include "support/stand_in.h"

namespace {

using vorntest::ClientLaunch;
using vorntest::cookieHeader;

// Completes the page's pending navigation, then drains the client so the work queued by the
// finished load runs before the test reads any state.
void finishPageLoad(ClientLaunch& client) {
    client.page().finishNavigation();
    client.drain();
}

TEST(LoginCookiesFlow, PageLoginWithBase64ValuesSurvivesARelaunchWhole) {
    ClientLaunch client;
    client.start();
    finishPageLoad(client);
    ASSERT_TRUE(client.tarnu().loginMainView->isVisible());

    // The page hands over raw cookie text whose Base64 values hold '=', '+' and '/', plus a _ga
    // cookie that has no sns_ prefix.
    ASSERT_TRUE(client.page().postMessage("vnLogin", "sns_syninfo=c3lu==; sns_auth=QUJD+/==; sns_uid=7; _ga=1"));
    client.drain();

    // After the relaunch the main login view stays hidden because the handed-over login was kept.
    client.relaunch();
    EXPECT_FALSE(client.tarnu().loginMainView->isVisible());
    ASSERT_EQ(client.page().loads().size(), 1u);
    // The stored login comes back in the first load's Cookie header with each value
    // percent-encoded ('+' as %2B, '/' as %2F, '=' as %3D), in this order, and without _ga.
    EXPECT_EQ(cookieHeader(client.page().loads()[0]), "sns_uid=7; sns_auth=QUJD%2B%2F%3D%3D; sns_syninfo=c3lu%3D%3D");
    finishPageLoad(client);

    ASSERT_TRUE(client.page().postMessage("ios_getCookie", nullptr));
    client.drain();
    // getAuth receives the still-encoded sns_auth and sns_uid joined by '|'.
    EXPECT_EQ(client.page().evaluatedScripts().back(), "getAuth('QUJD%2B%2F%3D%3D|7')");
}

TEST(LoginCookiesFlow, ReplyCookiesFromTheAccountServerReachThePageDecodedAndReEncoded) {
    maker::StandInServer server(vorntest::standInOptions());
    // The reply sets four cookies: an auth value that is already percent-encoded, a UTF-8
    // nickname, a value with the invalid escape %FF, and a PHPSESSID with no domain.
    server.handle("/Mobileapp/Login", [](const maker::RecordedRequest&) {
        return maker::Reply::json({{"status", 1}})
            .setCookie("sns_auth=abc%3D%3D; path=/; domain=.vorn.localhost")
            .setCookie("sns_nickname=%E4%B8%AD; path=/; domain=.vorn.localhost")
            .setCookie("sns_user=bad%FF; path=/; domain=.vorn.localhost")
            .setCookie("PHPSESSID=s1; path=/");
    });
    ClientLaunch client({.connectTo = server.connectTo()});
    client.start();
    finishPageLoad(client);

    const std::string url = AppSettings::Get().ApiBase + "Login";
    const platform::HttpResponse reply = client.context().http().sendSync({.method = "POST", .url = url});
    ASSERT_TRUE(reply.answered());
    // The Set-Cookie lines are parsed against the request URL before the login is handed over;
    // gotogame then reloads the page.
    client.tarnu().gotbbsLoginWithCookies(platform::cookiesFromSetCookies(reply.setCookies, url));
    client.tarnu().gotogame();
    client.drain();

    // The nickname is stored decoded, as 中; sns_user, whose escape does not decode, is not stored
    // at all.
    EXPECT_EQ(client.context().userDefaults().string("sns_nickname"), "中");
    EXPECT_FALSE(client.context().userDefaults().object("sns_user"));
    EXPECT_FALSE(client.tarnu().loginMainView->isVisible());
    ASSERT_EQ(client.page().loads().size(), 2u);
    // The second load carries sns_auth re-encoded exactly as received and the nickname as decoded
    // text; sns_user and PHPSESSID are absent.
    EXPECT_EQ(cookieHeader(client.page().loads()[1]), "sns_auth=abc%3D%3D; sns_nickname=中");
}

TEST(LoginCookiesFlow, LogoutLinkShowsTheLogInAgainPanelAndTheLoginStaysGone) {
    ClientLaunch client;
    // These values give the launch a stored login, so the page first loads logged in.
    client.context().userDefaults().set("sns_auth", "t");
    client.context().userDefaults().set("sns_user", "player");
    client.context().userDefaults().set("cookie", "1");
    client.context().keychain().set("vnlogintype", "2");
    client.start();
    finishPageLoad(client);

    const std::string logout = "http://www.vorn.localhost/Public/logout";
    // The logout link is followed in the main frame; the navigation's finish is delivered
    // separately after the drain.
    client.page().navigate({logout, {}}, client.page().mainFrame());
    client.drain();
    client.page().finishNavigation();
    client.drain();

    EXPECT_TRUE(client.tarnu().loginMainView->isVisible());
    ASSERT_TRUE(client.tarnu().historyLoginView);
    EXPECT_TRUE(client.tarnu().historyLoginView->isVisible());
    EXPECT_EQ(client.page().url(), logout);  // the page went on to the logout address
    // The "cookie" flag drops from "1" to "0".
    EXPECT_EQ(client.context().userDefaults().string("cookie"), "0");

    client.relaunch();
    EXPECT_TRUE(client.tarnu().loginMainView->isVisible());
    // After the relaunch the first load has no Cookie header and no script was evaluated, so
    // nothing of the login survived.
    EXPECT_EQ(cookieHeader(client.page().loads()[0]), std::nullopt);
    EXPECT_TRUE(client.page().evaluatedScripts().empty());
}

}  // namespace
