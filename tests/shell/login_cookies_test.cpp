// The stored login and the game page's cookies: the Cookie header of each load, the page cookie
// script, taking a login over from a reply or from the page, and the logout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/config.h"
#include "platform/headless/headless_platform.h"
#include "platform/launch/launch_context.h"
#include "shell/tarnu_vc.h"
#include "shell_stage.h"
#include "support/headless_launch.h"

namespace {

using shelltest::ShellStage;

// Holds the five keys of the game page's header plus three others: sns_extra, sns_old with the
// value "deleted", and the flag "cookie" up. The cases below expect sns_extra in the page script,
// but neither sns_old nor the flag.
const nlohmann::json kFullLogin = {{"sns_auth", "a+b/c=="}, {"sns_uid", "42"},      {"sns_user", "player"},
                                   {"sns_syninfo", "s y"},  {"sns_nickname", "中"}, {"sns_extra", "x"},
                                   {"sns_old", "deleted"},  {"cookie", "1"}};

// A substring check, so scripts and headers are tested without pinning their whole text.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GamePageLoad, CookieHeaderAndPageScriptFollowTheStoredLogin) {
    struct Case {
        const char* what;
        nlohmann::json stored;
        std::optional<std::string> header;
    };
    // An auth of "deleted" counts as logged out: no header is sent even though sns_uid is stored.
    // A missing uid just drops its pair from the header.
    const Case cases[] = {
        {"fresh installation", nlohmann::json::object(), std::nullopt},
        {"logged out", {{"sns_auth", "deleted"}, {"sns_uid", "42"}}, std::nullopt},
        {"full login", kFullLogin,
         "sns_uid=42; sns_user=player; sns_auth=a%2Bb%2Fc%3D%3D; sns_syninfo=s%20y; sns_nickname=中"},
        {"no uid", {{"sns_auth", "t"}, {"sns_user", "p"}}, "sns_user=p; sns_auth=t"},
        // An empty auth passes the page's logged-in test (the start-up alone counts it as logged out).
        {"empty auth", {{"sns_auth", ""}}, "sns_auth="},
    };
    // A stage makes one load when it starts, and gotogame() makes a second. The second must carry
    // the same header as the first. It also adds one page cookie script when there is a header,
    // and none when there is not.
    for (const Case& c : cases) {
        ShellStage stage(c.stored);
        ASSERT_EQ(stage.loadCount(), 1u) << c.what;
        EXPECT_EQ(stage.page().loads()[0].url, AppSettings::Get().GamePageUrl) << c.what;
        EXPECT_EQ(stage.cookieHeaderOfLoad(0), c.header) << c.what;
        // The first load has no page before it to write the cookies into; every later one has.
        EXPECT_EQ(stage.scriptCount(), 0u) << c.what;
        stage.tarnu().gotogame();
        EXPECT_EQ(stage.cookieHeaderOfLoad(1), c.header) << c.what;
        EXPECT_EQ(stage.scriptCount(), c.header ? 1u : 0u) << c.what;
    }

    // The script writes each stored sns_ key as a document.cookie assignment for the cookie domain
    // and path "/". That includes sns_extra, which the header leaves out. Auth is percent-encoded
    // there too, "a+b/c==" becoming "a%2Bb%2Fc%3D%3D".
    ShellStage stage(kFullLogin);
    stage.tarnu().gotogame();
    const std::string script = stage.page().evaluatedScripts().at(0);
    EXPECT_TRUE(contains(script, "document.cookie=\"sns_extra=x;domain=.vorn.localhost;path=/\";")) << script;
    EXPECT_TRUE(contains(script, "document.cookie=\"sns_auth=a%2Bb%2Fc%3D%3D;domain=.vorn.localhost;path=/\";"));
    EXPECT_FALSE(contains(script, "sns_old")) << script;
    EXPECT_FALSE(contains(script, "cookie=1")) << script;
}

// Records what the application asks of the page in one sequence, so the order shows.
class OrderedWebView : public platform::headless::HeadlessWebView {
public:
    // The journal is held by reference. In the test below it is declared before tarnu, so it
    // outlives the view that tarnu keeps.
    OrderedWebView(platform::Rect frame, platform::WebViewConfiguration configuration,
                   platform::headless::HeadlessRunLoop& loop, std::vector<std::string>& journal)
        : HeadlessWebView(frame, std::move(configuration), loop, "test"), journal_(journal) {}

protected:
    // Each override writes its entry before handing the call to the base view, so the journal
    // shows the order in which the application asked.
    void doLoadRequest(const platform::UrlRequest& request) override {
        journal_.push_back("load");
        HeadlessWebView::doLoadRequest(request);
    }
    void doStoreCookies(std::vector<platform::HttpCookie> cookies) override {
        journal_.push_back("store");
        HeadlessWebView::doStoreCookies(std::move(cookies));
    }
    void doEvaluateJavaScriptInDocument(const std::string& script, const std::string& document,
                                        std::function<void(bool)> ran) override {
        journal_.push_back("script");
        HeadlessWebView::doEvaluateJavaScriptInDocument(script, document, std::move(ran));
    }

private:
    std::vector<std::string>& journal_;
};

TEST(GamePageLoad, PageCookieScriptThenTheStoresCookiesAreHandedOverBeforeTheLoadStarts) {
    // Launching later lets the web view factory be replaced first, so the first view made is
    // already an OrderedWebView.
    vorntest::HeadlessLaunch launch({.launchNow = false});
    std::vector<std::string> journal;
    launch.platform().makeWebView = [&](platform::Rect frame, platform::WebViewConfiguration configuration) {
        return std::make_shared<OrderedWebView>(frame, std::move(configuration), launch.runLoop(), journal);
    };
    launch.launch();
    // A stored auth before init() gives the first load a login to hand over to the store.
    launch.context().userDefaults().set("sns_auth", "t");
    std::shared_ptr<tarnuVc> tarnu = tarnuVc::init();
    EXPECT_EQ(journal, (std::vector<std::string>{"store", "load"})) << "no page yet to write into";
    launch.runLoop().drain();
    auto* page = dynamic_cast<platform::headless::HeadlessWebView*>(tarnu->gameWebView.get());
    ASSERT_TRUE(page);
    // Finishing the first navigation gives gotogame() a document to run the cookie script in. The
    // second round then journals script, store and load.
    page->finishNavigation();
    launch.runLoop().drain();
    tarnu->gotogame();
    // The engine's store gets the login after the page's script, so that the script cannot
    // reorder what the load sends.
    EXPECT_EQ(journal, (std::vector<std::string>{"store", "load", "script", "store", "load"}));
}

// The page cookie script carries the login: it runs in a page of the game's hosts only. Elsewhere
// the login reaches the game page by the Cookie header of its next load alone.
TEST(PageCookieScript, IsWrittenOnlyIntoAPageOfTheGamesHosts) {
    struct Case {
        const char* shown;
        bool written;
    };
    // Two hosts of the cookie domain, with or without a port, get the script. A foreign host, a
    // host that ends in the domain's words without its dot, and about:blank get none.
    const Case cases[] = {
        {"http://www.vorn.localhost/server/tarnu-1.html", true},
        {"https://bbs.vorn.localhost:8443/forum", true},
        {"http://intruder.example/hostile/catcher.html", false},
        {"http://evil-vorn.localhost/", false},
        {"about:blank", false},
    };
    // Each case first shows its page by navigating and finishing. Then a reply login stores a
    // fresh auth, and gotogame() loads the game page again.
    for (const Case& c : cases) {
        ShellStage stage(kFullLogin);
        stage.page().navigate({c.shown, {}}, stage.page().mainFrame());
        stage.drain();
        stage.page().finishNavigation();
        stage.drain();
        ASSERT_EQ(stage.page().url(), c.shown);

        stage.tarnu().gotbbsLoginWithCookies({{.name = "sns_auth", .value = "fresh"}});
        stage.tarnu().gotogame();
        const std::vector<std::string>& scripts = stage.page().evaluatedScripts();
        // Where the script is written, two scripts run: one from the reply login and one from
        // gotogame(). The first carries the fresh auth. Elsewhere no script runs and none is
        // refused, so the login is never offered to that page at all.
        ASSERT_EQ(scripts.size(), c.written ? 2u : 0u) << c.shown;
        if (c.written) {
            EXPECT_TRUE(contains(scripts[0], "sns_auth=fresh;")) << c.shown;
        }
        EXPECT_TRUE(stage.page().refusedScripts().empty()) << c.shown;
        // The last load's Cookie header carries the fresh auth whatever page was shown, so the
        // login reaches the game page through it.
        EXPECT_TRUE(contains(stage.cookieHeaderOfLoad(stage.loadCount() - 1).value_or(""), "sns_auth=fresh;"))
            << c.shown;
    }
}

TEST(PageLoginHandOver, TakenOverOnlyWithSyninfoWhileTheFlagIsDown) {
    // Only sns_ pairs are kept, so other=1 is never stored. Values are stored as they stand, which
    // keeps %2B encoded.
    const std::string pageLogin = "sns_syninfo=c3lu==; sns_auth=QUJD%2B/==; sns_uid=7; other=1";
    struct Case {
        const char* what;
        nlohmann::json stored;
        std::string cookieString;
        std::optional<std::string> auth, syninfo, flag;
        std::size_t newScripts;
    };
    // A syninfo, even an empty one, with the flag down or absent takes the login over and raises
    // the flag to "1". With the flag up nothing is stored. With no syninfo while logged in, the
    // stored login is written into the page instead. With no syninfo while logged out, nothing
    // happens.
    const Case cases[] = {
        {"flag down: stored as they stand", {{"cookie", "0"}}, pageLogin, "QUJD%2B/==", "c3lu==", "1", 0},
        {"fresh installation", nlohmann::json::object(), pageLogin, "QUJD%2B/==", "c3lu==", "1", 0},
        {"flag up: nothing at all", {{"cookie", "1"}, {"sns_auth", "mine"}}, pageLogin, "mine", std::nullopt, "1", 0},
        {"empty syninfo counts", {{"cookie", "0"}}, "sns_syninfo=", std::nullopt, "", "1", 0},
        {"no syninfo, logged in: stored login written into the page",
         {{"cookie", "1"}, {"sns_auth", "mine"}},
         "sns_auth=theirs",
         "mine",
         std::nullopt,
         "1",
         1},
        {"no syninfo, logged out: nothing", {{"cookie", "0"}}, "sns_auth=theirs", std::nullopt, std::nullopt, "0", 0},
    };
    for (const Case& c : cases) {
        ShellStage stage(c.stored);
        const std::size_t scripts = stage.scriptCount();
        ASSERT_TRUE(stage.page().postMessage("vnLogin", c.cookieString)) << c.what;
        stage.drain();
        EXPECT_EQ(stage.stored("sns_auth"), c.auth) << c.what;
        EXPECT_EQ(stage.stored("sns_syninfo"), c.syninfo) << c.what;
        EXPECT_EQ(stage.stored("cookie"), c.flag) << c.what;
        EXPECT_FALSE(stage.stored("other")) << c.what;
        EXPECT_EQ(stage.scriptCount() - scripts, c.newScripts) << c.what;
        // No case loads the page again: a hand-over only changes storage and adds at most one
        // script.
        EXPECT_EQ(stage.loadCount(), 1u) << c.what;
    }
}

TEST(ReplyLogin, StoresDecodedValuesAndWritesThemIntoThePage) {
    ShellStage stage({{"sns_user", "old"}, {"sns_extra", "keep"}, {"cookie", "0"}});
    // Reply values are percent-decoded before they are stored. If a value is not UTF-8 once
    // decoded, it is skipped and the earlier stored value stays: sns_user keeps "old". For a name
    // given twice, an undecodable later value removes the key altogether, so sns_uid ends absent
    // rather than "1". A name without the sns_ prefix is not stored. The flag is raised.
    const std::vector<platform::HttpCookie> reply = {
        {.name = "sns_nickname", .value = "%E4%B8%AD"},
        {.name = "sns_auth", .value = "abc%3D%3D"},
        {.name = "sns_user", .value = "new%FF"},  // not UTF-8 once decoded: not stored
        {.name = "sns_uid", .value = "1"},
        {.name = "sns_uid", .value = "%C3"},  // a later undecodable value drops the earlier one too
        {.name = "PHPSESSID", .value = "s"},
    };
    const std::size_t scripts = stage.scriptCount();
    // One script runs at once. It carries the stored values percent-encoded again, as the page
    // script does.
    stage.tarnu().gotbbsLoginWithCookies(reply);
    EXPECT_EQ(stage.stored("sns_nickname"), "中");
    EXPECT_EQ(stage.stored("sns_auth"), "abc==");
    EXPECT_EQ(stage.stored("sns_user"), "old");
    EXPECT_EQ(stage.stored("sns_uid"), std::nullopt);
    EXPECT_EQ(stage.stored("sns_extra"), "keep");
    EXPECT_EQ(stage.stored("PHPSESSID"), std::nullopt);
    EXPECT_EQ(stage.stored("cookie"), "1");
    ASSERT_EQ(stage.scriptCount(), scripts + 1);
    EXPECT_TRUE(contains(stage.page().evaluatedScripts().back(), "sns_nickname=%E4%B8%AD;"));

    stage.tarnu().gotogame();
    ASSERT_EQ(stage.loadCount(), 2u);
    // The next header keeps the fixed order and skips absent keys: user, auth, nickname. Auth is
    // encoded back to abc%3D%3D, and the nickname is sent decoded.
    EXPECT_EQ(stage.cookieHeaderOfLoad(1), "sns_user=old; sns_auth=abc%3D%3D; sns_nickname=中");
}

TEST(ReplyLogin, EmptyReplyKeepsTheEarlierLoginAndSendsIt) {
    ShellStage stage({{"sns_auth", "t"}, {"cookie", "0"}});
    // An empty reply stores nothing new but still raises the flag, and the earlier auth goes out
    // with the next load.
    stage.tarnu().gotbbsLoginWithCookies({});
    EXPECT_EQ(stage.stored("cookie"), "1");
    stage.tarnu().gotogame();
    EXPECT_EQ(stage.cookieHeaderOfLoad(1), "sns_auth=t");
}

TEST(EnterGame, HidesEveryLoginPanelAndReloadsWithTheNewLogin) {
    ShellStage stage;
    tarnuVc& tarnu = stage.tarnu();
    // Loading the history panel first makes it exist, so it can be shown below.
    tarnu.historyLoginView_Load();
    // Three panels are shown by hand. After gotogame(), all six are expected hidden, including
    // those never shown.
    for (const auto& panel :
         {std::shared_ptr<platform::View>(tarnu.loginMainView), tarnu.vnLoginView, tarnu.historyLoginView}) {
        ASSERT_TRUE(panel);
        panel->setHidden(false);
    }
    // The auth changes just before gotogame(), so the second load's header shows that the store is
    // read at call time.
    stage.context().userDefaults().set("sns_auth", "new");
    tarnu.gotogame();
    for (const auto& panel : {tarnu.fastRegView, tarnu.mobileRegView, tarnu.vnLoginView, tarnu.otherLoginMainView,
                              tarnu.historyLoginView, std::shared_ptr<platform::View>(tarnu.loginMainView)})
        EXPECT_TRUE(panel->hidden());
    ASSERT_EQ(stage.loadCount(), 2u);
    EXPECT_EQ(stage.cookieHeaderOfLoad(1), "sns_auth=new");
}

TEST(Logout, ClearsTheLoginAndShowsTheScreenOfTheLoginType) {
    struct Case {
        std::optional<std::string> loginType;
        bool againPanel;
    };
    // "2abc" behaves like "2", and "x" like no type at all. Types 1 and 2 also bring back the
    // history panel; the others show only the main login view.
    const Case cases[] = {{std::nullopt, false}, {"0", false}, {"1", true},   {"2", true},
                          {"3", false},          {"x", false}, {"2abc", true}};
    for (const Case& c : cases) {
        const std::string what = "LoginType " + c.loginType.value_or("none");
        // dicUsers is stored beside the login so the test can check that a logout keeps it.
        ShellStage stage({{"sns_auth", "t"},
                          {"sns_uid", "1"},
                          {"sns_old", "deleted"},
                          {"token", "k"},
                          {"secret", "s"},
                          {"cookie", "1"},
                          {"dicUsers", {{"p", "h"}}}},
                         c.loginType);
        tarnuVc& tarnu = stage.tarnu();
        // isLogin is raised by hand so that the logout's reset of it shows.
        Config::Instance().setIsLogin(true);
        const std::size_t scripts = stage.scriptCount();

        ASSERT_TRUE(stage.page().postMessage("vnLogout", nullptr)) << what;
        stage.drain();

        for (const char* key : {"sns_auth", "sns_uid", "sns_old", "token", "secret"})
            EXPECT_FALSE(stage.context().userDefaults().object(key)) << what << " " << key;
        EXPECT_TRUE(stage.context().userDefaults().object("dicUsers")) << what;
        EXPECT_EQ(stage.stored("cookie"), "0") << what;
        EXPECT_FALSE(Config::Instance().isLogin()) << what;
        // Exactly one script runs. It expires in the page each key that held a value, sns_old
        // included, by writing '' with expires=-1.
        ASSERT_EQ(stage.scriptCount(), scripts + 1) << what;
        const std::string script = stage.page().evaluatedScripts().back();
        for (const char* key : {"sns_auth", "sns_uid", "sns_old"})
            EXPECT_TRUE(contains(
                script, std::string("document.cookie=\" ") + key + "=''; expires=-1;domain=.vorn.localhost;path=/\";"))
                << what << " " << script;
        // The engine's store gets the script's values too, whatever page the script reached: the
        // five of the game page's request and every key removed, each once.
        const std::vector<std::string> emptiedNames = {"sns_auth",    "sns_nickname", "sns_old",
                                                       "sns_syninfo", "sns_uid",      "sns_user"};
        // The last six cookies handed to the store are checked as a set, sorted because their
        // order is not pinned here. They are the five header keys plus sns_old, each once, even
        // though sns_auth and sns_uid are both header keys and removed keys. These cookies are
        // session cookies holding '', not expired ones, and token and secret are not among them.
        const std::vector<platform::HttpCookie>& stored = stage.page().storedCookies();
        ASSERT_GE(stored.size(), emptiedNames.size()) << what;
        std::vector<std::string> emptied;
        for (auto cookie = stored.end() - static_cast<std::ptrdiff_t>(emptiedNames.size()); cookie != stored.end();
             ++cookie) {
            EXPECT_EQ(cookie->value, "''") << what;
            EXPECT_EQ(cookie->domain, ".vorn.localhost") << what;
            EXPECT_EQ(cookie->path, "/") << what;
            EXPECT_FALSE(cookie->expires) << what;
            emptied.push_back(cookie->name);
        }
        std::sort(emptied.begin(), emptied.end());
        EXPECT_EQ(emptied, emptiedNames) << what;

        // The login view shows without a new load or a reload. The keychain's login type stays as
        // it was.
        EXPECT_FALSE(tarnu.loginMainView->hidden()) << what;
        EXPECT_EQ(tarnu.historyLoginView && !tarnu.historyLoginView->hidden(), c.againPanel) << what;
        EXPECT_EQ(stage.loadCount(), 1u) << what;
        EXPECT_EQ(stage.page().reloadCount(), 0) << what;
        EXPECT_EQ(stage.context().keychain().get("vnlogintype"), c.loginType) << what;
    }
}

TEST(LoginStore, ALoginAndALogoutAreEachOneWriteWhateverTheirSize) {
    // For 5 and for 1000 pairs, each of the reply login, the logout and the page hand-over must
    // change the defaults in exactly one write, so the count does not grow with the pairs.
    for (const int pairs : {5, 1000}) {
        ShellStage stage({{"sns_auth", "old"}, {"cookie", "0"}});
        platform::UserDefaults& defaults = stage.context().userDefaults();
        const auto cookie = [](std::string name, std::string value) {
            platform::HttpCookie made;
            made.name = std::move(name);
            made.value = std::move(value);
            made.domain = ".vorn.localhost";
            return made;
        };
        std::vector<platform::HttpCookie> cookies = {cookie("sns_auth", "new")};
        // Starting at 1 gives exactly pairs cookies together with sns_auth. A value like "v%201"
        // is stored decoded as "v 1".
        for (int i = 1; i < pairs; ++i)
            cookies.push_back(cookie("sns_k" + std::to_string(i), "v%20" + std::to_string(i)));

        std::size_t writes = defaults.writeCount();
        stage.tarnu().gotbbsLoginWithCookies(cookies);
        EXPECT_EQ(defaults.writeCount(), writes + 1) << pairs;
        EXPECT_EQ(stage.stored("sns_k1"), "v 1") << pairs;

        writes = defaults.writeCount();
        stage.page().postMessage("vnLogout", nullptr);
        stage.drain();
        EXPECT_EQ(defaults.writeCount(), writes + 1) << pairs;
        EXPECT_FALSE(stage.stored("sns_auth")) << pairs;
        EXPECT_EQ(stage.stored("cookie"), "0") << pairs;

        writes = defaults.writeCount();
        std::string pageCookies = "sns_syninfo=s; sns_auth=p";
        // Starting at 2 gives the page text exactly pairs entries: syninfo, auth and pairs − 2
        // more.
        for (int i = 2; i < pairs; ++i) pageCookies += "; sns_p" + std::to_string(i) + "=" + std::to_string(i);
        stage.page().postMessage("vnLogin", pageCookies);
        stage.drain();
        EXPECT_EQ(defaults.writeCount(), writes + 1) << pairs;
        EXPECT_EQ(stage.stored("sns_auth"), "p") << pairs;
        EXPECT_EQ(stage.stored("cookie"), "1") << pairs;
    }
}

TEST(Logout, WhileLoggedOutChangesNothing) {
    for (const nlohmann::json& stored :
         {nlohmann::json{{"cookie", "1"}, {"token", "k"}}, nlohmann::json{{"sns_auth", "deleted"}, {"cookie", "1"}}}) {
        ShellStage stage(stored, "2");
        tarnuVc& tarnu = stage.tarnu();
        // The main login view is hidden first, so a logout that showed it would be caught.
        tarnu.loginMainView->setHidden(true);
        const nlohmann::json before = stage.context().userDefaults().dictionaryRepresentation();
        const std::size_t scripts = stage.scriptCount();
        tarnu.click_Logout();
        EXPECT_EQ(stage.context().userDefaults().dictionaryRepresentation(), before) << stored;
        EXPECT_EQ(stage.scriptCount(), scripts) << stored;
        EXPECT_TRUE(tarnu.loginMainView->hidden()) << stored;
        EXPECT_FALSE(tarnu.historyLoginView) << stored;
    }
}

}  // namespace
