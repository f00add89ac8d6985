// The login in the engine's cookie store, in the real window: a game-page load writes it there,
// and nothing of it is put back afterwards, so what the server's answer, the page or a logout
// writes meanwhile stands, for the page, the next page and a reload after a lost page process.
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "login_screens_fixture.h"
#include "main_loop_turns.h"
#include "maker/sample_page.h"

using namespace desktoptest;

namespace {

class CookieStore : public LoginScreensTest {
protected:
    // The game page as the sample, with `firstScript` run first in its first showing only, and
    // `firstSetCookie` on its first answer only.
    void serveGamePage(std::string firstScript, std::string firstSetCookie = {}) {
        auto served = std::make_shared<std::atomic<int>>(0);
        server().handle(kGamePagePath, [=](const maker::RecordedRequest&) {
            std::string page(maker::samplePage());
            const bool first = (*served)++ == 0;
            if (first && !firstScript.empty()) page.insert(page.find("<body>"), "<script>" + firstScript + "</script>");
            maker::Reply reply = maker::Reply::html(page);
            if (first && !firstSetCookie.empty()) reply.setCookie(firstSetCookie);
            return reply;
        });
    }

    std::string lastGamePageCookie() const {
        const auto requests = server().requestsTo(kGamePagePath);
        return requests.empty() ? "" : requests.back().header("Cookie").value_or("");
    }
    std::string lastPageCookie() const {
        const nlohmann::json load = lastReport("load");
        return load.is_object() ? load.value("cookie", "") : "";
    }

    // Nothing more happens: no game-page request or page load for a while, and the window shows
    // the game page, named.
    bool settle() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::size_t requests = server().requestsTo(kGamePagePath).size();
            const std::size_t loads = reports("load").size();
            idle(0.7);
            const std::optional<platform::PageDocument> shown = tarnu().gameWebView->mainFrameDocument();
            if (requests == server().requestsTo(kGamePagePath).size() && loads == reports("load").size() && shown &&
                shown->url == AppSettings::Get().GamePageUrl)
                return true;
        }
        return false;
    }

    // Started with a stored login whose sns_auth the first showing of the game page loses.
    void expectTheExpiryToStand() {
        startLoggedIn();
        EXPECT_NE(lastGamePageCookie().find("sns_auth="), std::string::npos) << "the load carried the login";
        EXPECT_EQ(lastPageCookie().find("sns_auth="), std::string::npos) << lastPageCookie();
        EXPECT_NE(lastPageCookie().find("sns_uid=1001"), std::string::npos) << lastPageCookie();

        ASSERT_NO_FATAL_FAILURE(reloadAndSettle());
        EXPECT_EQ(lastGamePageCookie().find("sns_auth="), std::string::npos) << lastGamePageCookie();
        EXPECT_EQ(lastPageCookie().find("sns_auth="), std::string::npos) << lastPageCookie();
        EXPECT_NE(lastGamePageCookie().find("sns_uid=1001"), std::string::npos) << lastGamePageCookie();
    }

    // The page is reloaded by the client; its request and the page then.
    void reloadAndSettle() {
        const std::size_t loads = reports("load").size();
        tarnu().gameWebView->reload();
        ASSERT_TRUE(waitForReports("load", loads + 1));
        ASSERT_TRUE(settle());
    }
};

// The server's answer to the login load, or the page while it loads, expires sns_auth: the page and
// the page after it read no value of it; the rest of the login stays.
TEST_F(CookieStore, TheServersAnswerExpiringTheLoginStands) {
    serveGamePage("", "sns_auth=deleted; expires=Thu, 01 Jan 1970 00:00:00 GMT; domain=.vorn.localhost; path=/");
    expectTheExpiryToStand();
}

TEST_F(CookieStore, ThePageExpiringTheLoginAsItLoadsStands) {
    serveGamePage("document.cookie = 'sns_auth=; max-age=0; domain=.vorn.localhost; path=/';");
    expectTheExpiryToStand();
}

// The player logs in (the reload with the new login is under way) and the page logs out at once, by
// its logout address or by "vnLogout": whichever document that reaches, the game page's next request
// and its cookies hold no login value, nor does a reload after.
TEST_F(CookieStore, ALogoutDuringTheReloadAfterALoginLeavesNoLoginValue) {
    startLoggedOut();
    const std::string ways[] = {"location.href = '/Public/logout';", "post('vnLogout', null);"};
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        for (const std::string& logout : ways) {
            SCOPED_TRACE("round " + std::to_string(round) + ": " + logout);
            const std::string n = std::to_string(round);
            tarnu().OpenLogin("openid" + n, "qq", "token" + n);
            ASSERT_TRUE(waitFor([&] { return context().userDefaults().string("cookie") == "1"; }));
            // The script may reach a document that is already going: it is run again until the logout.
            for (int attempt = 0; attempt < 5 && context().userDefaults().string("cookie") != "0"; ++attempt) {
                runInPage(logout);
                waitFor([&] { return context().userDefaults().string("cookie") == "0"; }, 2);
            }
            ASSERT_EQ(context().userDefaults().string("cookie"), "0");
            ASSERT_TRUE(settle());
            EXPECT_EQ(loginValuesIn(lastGamePageCookie()), std::vector<std::string>{}) << lastGamePageCookie();
            EXPECT_EQ(loginValuesIn(lastPageCookie()), std::vector<std::string>{}) << lastPageCookie();
            ASSERT_NO_FATAL_FAILURE(reloadAndSettle());
            EXPECT_EQ(loginValuesIn(lastGamePageCookie()), std::vector<std::string>{}) << lastGamePageCookie();
            EXPECT_EQ(loginValuesIn(lastPageCookie()), std::vector<std::string>{}) << lastPageCookie();
        }
    }
}

// After a logout by the page's link, the page process is lost: the reload sends no login.
TEST_F(CookieStore, AReloadAfterALogoutAndALostPageProcessSendsNoLogin) {
    startLoggedIn();
    const std::size_t loads = reports("load").size();
    runInPage("document.getElementById('logout').click();");
    ASSERT_TRUE(waitFor([&] { return context().userDefaults().string("cookie") == "0"; }));
    ASSERT_TRUE(waitForReports("load", loads + 1)) << "the logout address leads back to the game page";
    ASSERT_TRUE(settle());
    const std::size_t requests = server().requestsTo(kGamePagePath).size();
    session->webView()->terminateWebProcess();
    ASSERT_TRUE(waitForReports("load", loads + 2));
    ASSERT_TRUE(settle());
    ASSERT_EQ(server().requestsTo(kGamePagePath).size(), requests + 1) << "the reload asked the server";
    EXPECT_EQ(loginValuesIn(lastGamePageCookie()), std::vector<std::string>{}) << lastGamePageCookie();
    EXPECT_EQ(loginValuesIn(lastPageCookie()), std::vector<std::string>{}) << lastPageCookie();
}

// Clients that go while their login's cookie writes are still out, then one that stays, in one
// process: nothing crashes and the last one loads logged in.
TEST_F(CookieStore, AClientThatGoesWhileItsCookieWritesAreOutCrashesNothing) {
    storeFromEarlierLaunch(kStoredLogin);
    for (int round = 0; round < 5; ++round) {
        start();
        session.reset();
        if (round % 2 == 0) turnLoopFor(0.05);  // some answers arrive between clients, some after
    }
    start();
    ASSERT_TRUE(waitForReports("load"));
    EXPECT_NE(lastGamePageCookie().find("sns_auth="), std::string::npos);
}

// The page's own data lives across launches on one storage, as on the phone: local storage and a
// cookie with an expiry; a session cookie ends with the client, and a fresh storage has none of it.
TEST_F(CookieStore, ThePagesDataAndExpiringCookiesSurviveARestart) {
    start();
    ASSERT_TRUE(waitForReports("load"));
    const std::string read = "report('kept', {stored: localStorage.getItem('k'), cookie: document.cookie});";
    runInPage(read);
    ASSERT_TRUE(waitForReports("kept"));
    EXPECT_EQ(lastReport("kept")["stored"], nullptr) << "a fresh storage";
    EXPECT_EQ(lastReport("kept")["cookie"], "");

    runInPage(
        "localStorage.setItem('k', 'kept');"
        "document.cookie = 'keep=1; max-age=86400; path=/';"
        "document.cookie = 'session=1; path=/';"
        "report('written');");
    ASSERT_TRUE(waitForReports("written"));
    session.reset();

    start();
    ASSERT_TRUE(waitForReports("load", 2));
    runInPage(read);
    ASSERT_TRUE(waitForReports("kept", 2));
    EXPECT_EQ(lastReport("kept")["stored"], "kept");
    EXPECT_EQ(lastReport("kept")["cookie"], "keep=1");
}

}  // namespace
