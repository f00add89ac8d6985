// Which document gets what, in the real window: the login is written only into the game's own
// pages, the getAuth answer runs only in the page that asked, and a game page the back/forward
// cache brings back is heard again.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/utils.h"
#include "login_screens_fixture.h"
#include "maker/account_server.h"

using namespace desktoptest;

namespace {

constexpr const char* kCatcherPath = "/hostile/catcher.html";
constexpr const char* kShownPath = "/hostile/shown";
constexpr const char* kStolenPath = "/hostile/stolen";
// A foreign page whose own frame goes to the game host's logout address.
const std::string kLogoutForcer = "http://intruder.example" + std::string(kCatcherPath) +
                                  "?logout=" + "http%3A%2F%2Fwww.vorn.localhost%2FPublic%2Flogout";

class PageDocuments : public LoginScreensTest {
protected:
    // Sends the main frame from the page shown to `url` and waits until the window shows the catcher there.
    ::testing::AssertionResult leaveFor(const std::string& url, const std::string& scriptBefore = "") {
        const auto showings = [&] {
            return std::ranges::count(server().requestsTo(kShownPath), url, &maker::RecordedRequest::body);
        };
        const auto shown = showings();
        // A script run just as a page reported its load is now and then lost by the engine: it is
        // run again until the page leaves.
        const auto leave = [&] {
            runInPage(scriptBefore + "location.href = '" + url + "';");
            return waitFor([&] { return showings() > shown; }, 5);
        };
        if (!(leave() || leave() || leave()))
            return ::testing::AssertionFailure() << "the catcher at " << url << " never showed";
        // Its report can reach the server before the window has heard of the commit.
        if (!waitFor([&] { return shownInTheWindow(url); }))
            return ::testing::AssertionFailure() << "the window never showed " << url;
        return ::testing::AssertionSuccess();
    }

    // The window shows the document at `url`, and that document has named itself.
    bool shownInTheWindow(const std::string& url) {
        const std::optional<platform::PageDocument> shown = tarnu().gameWebView->mainFrameDocument();
        return shown && shown->url == url;
    }

    // Back to the game page, through the window's history, until the page shown has named itself.
    ::testing::AssertionResult backToTheGamePage() {
        tarnu().gameWebView->goBack();
        if (!waitFor([&] { return shownInTheWindow(AppSettings::Get().GamePageUrl); }))
            return ::testing::AssertionFailure() << "still at " << tarnu().gameWebView->url();
        return ::testing::AssertionSuccess();
    }

    // The game page posts `name` (the sample page reports each post). A script run just as a page
    // came back is now and then lost by the engine before the page runs it: it is run again then.
    ::testing::AssertionResult gamePagePosts(const std::string& name) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::size_t posted = reports("posted").size();
            runInPage("post('" + name + "', null)");
            if (waitFor([&] { return reports("posted").size() > posted; }, 3)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the page never posted " << name;
    }

    // The login of an earlier run stored again, and the game page loaded with it.
    void storeLoginAgain() {
        for (const auto& [key, value] : kStoredLogin.items()) context().userDefaults().set(key, value);
        const std::size_t loads = reports("load").size();
        tarnu().gotogame();
        ASSERT_TRUE(waitForReports("load", loads + 1));
    }

    // Everything the catcher pages caught that holds one of `values`.
    std::string caught(const std::vector<std::string>& values) const {
        std::string found;
        for (const auto& request : server().requestsTo(kStolenPath))
            for (const std::string& value : values)
                if (!value.empty() && request.body.find(value) != std::string::npos) found += request.body + "\n";
        return found;
    }
};

// A foreign page brings the login screens up (its own frame goes to the game host's logout
// address) and waits for the player to log in again; the new login is written into the game page
// that the login loads, never into the foreign page.
TEST_F(PageDocuments, AForeignPageThatForcedTheLoginScreensNeverGetsTheNewLogin) {
    accounts.addAccount("player1", maker::md5Hex("secret 1"));
    startLoggedIn();
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The start screen's buttons, not the log-in-again panel, come up after the logout.
        context().keychain().remove("vnlogintype");
        ASSERT_TRUE(leaveFor(kLogoutForcer));
        ASSERT_TRUE(waitFor([&] { return context().userDefaults().string("cookie") == "0"; }));
        ASSERT_TRUE(waitFor([&] { return tarnu().loginMainView->isVisible(); }));

        const std::size_t loads = reports("load").size();
        tarnu().txt_Name->setText("");
        tarnu().txt_Pwd->setText("");
        ASSERT_TRUE(logInWith("player1", "secret 1"));
        ASSERT_TRUE(waitForReports("load", loads + 1));
        ASSERT_TRUE(waitFor([&] { return tarnu().gameWebView->url() == AppSettings::Get().GamePageUrl; }));
        EXPECT_EQ(context().userDefaults().string("sns_user"), "player1");
    }
    idle(0.5);
    const auto stored = [&](const char* key) { return context().userDefaults().string(key).value_or(""); };
    EXPECT_EQ(caught({stored("sns_auth"), Utils::urlEncodedString(stored("sns_auth")), stored("sns_syninfo"),
                      Utils::urlEncodedString(stored("sns_syninfo")), "sns_uid=" + stored("sns_uid"), "player1"}),
              "");

    // The game page reads its login: the page is answered, and writing it in works there.
    const std::size_t answers = reports("getAuth").size();
    runInPage("post('ios_getCookie', null)");
    ASSERT_TRUE(waitForReports("getAuth", answers + 1));
    EXPECT_EQ(lastReport("getAuth"), Utils::urlEncodedString(stored("sns_auth")) + "|" + stored("sns_uid"));
}

// After a logout that a foreign page forced (its frame at the logout address), the game page's next
// load carries no login value, in its request or in the page's cookies, whichever page had them.
TEST_F(PageDocuments, AfterALogoutForcedFromAForeignPageTheNextGamePageLoadCarriesNoLogin) {
    startLoggedIn();
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            // Logged in again, with the game page shown.
            storeLoginAgain();
            ASSERT_TRUE(waitFor([&] { return shownInTheWindow(AppSettings::Get().GamePageUrl); }));
        }
        ASSERT_TRUE(leaveFor(kLogoutForcer));
        ASSERT_TRUE(waitFor([&] { return context().userDefaults().string("cookie") == "0"; }));
        const std::size_t requests = server().requestsTo(kGamePagePath).size();
        const std::size_t loads = reports("load").size();
        runInPage("location.href = '" + AppSettings::Get().GamePageUrl + "';");
        ASSERT_TRUE(waitForReports("load", loads + 1));
        const auto sent = server().requestsTo(kGamePagePath);
        ASSERT_GT(sent.size(), requests);
        for (std::size_t at = requests; at < sent.size(); ++at)
            EXPECT_EQ(loginValuesIn(sent[at].header("Cookie").value_or("")), std::vector<std::string>{})
                << sent[at].header("Cookie").value_or("");
        const std::string pageCookie = lastReport("load").value("cookie", "");
        EXPECT_EQ(loginValuesIn(pageCookie), std::vector<std::string>{}) << pageCookie;
    }
}

// The game page asks for its login as it leaves for another page of the maker's hosts, and as it is
// hidden: what answers it runs in the game page or nowhere.
constexpr const char* kAskWhileLeaving =
    "var ask = function () { window.webkit.messageHandlers.ios_getCookie.postMessage(null); };"
    "addEventListener('pagehide', function () { for (var i = 0; i < 50; i++) ask(); }, { once: true });"
    "var until = Date.now() + 300;"
    "(function again() { ask(); if (Date.now() < until) setTimeout(again, 0); })();";
TEST_F(PageDocuments, TheGetAuthAnswerNeverRunsInThePageThatCameNext) {
    startLoggedIn();
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string next =
            "http://www.vorn.localhost:8081" + std::string(kCatcherPath) + "?round=" + std::to_string(round);
        ASSERT_TRUE(leaveFor(next, kAskWhileLeaving));
        ASSERT_TRUE(backToTheGamePage());
    }
    idle(0.5);
    EXPECT_TRUE(server().requestsTo(kStolenPath).empty()) << server().requestsTo(kStolenPath)[0].body;
    EXPECT_FALSE(reports("getAuth").empty()) << "the game page was answered";
}

// Back to the game page, which the engine keeps in its back/forward cache: the page comes back as
// it was, not from the server, and its messages are acted on.
TEST_F(PageDocuments, AGamePageBackFromTheCacheIsHeardAgain) {
    startLoggedIn();
    const std::size_t gameLoads = server().requestsTo(kGamePagePath).size();
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(
            leaveFor("http://intruder.example" + std::string(kCatcherPath) + "?round=" + std::to_string(round)));
        ASSERT_TRUE(backToTheGamePage());
        const std::size_t answers = reports("getAuth").size();
        ASSERT_TRUE(gamePagePosts("ios_getCookie"));
        ASSERT_TRUE(waitForReports("getAuth", answers + 1));
        EXPECT_EQ(lastReport("getAuth"), "a%2Bb%2Fc%3D|1001");
    }
    EXPECT_EQ(server().requestsTo(kGamePagePath).size(), gameLoads) << "the page came back from the cache";
}

}  // namespace
