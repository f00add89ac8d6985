// The bridge: the getAuth answer, who may post, and bodies the page should not have sent.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_web_view.h"
#include "shell_stage.h"

namespace {

using platform::headless::HeadlessWebView;
using shelltest::ShellStage;

const nlohmann::json kStoredLoginToEscape = {{"sns_auth", "a+b/c"}, {"sns_uid", "1+2/3"}, {"cookie", "1"}};

TEST(GetAuthAnswer, EncodesTheAuthAndPassesTheUidAsStored) {
    struct Case {
        nlohmann::json stored;
        std::string script;
    };
    const Case cases[] = {
        {kStoredLoginToEscape, "getAuth('a%2Bb%2Fc|1+2/3')"},
        {{{"sns_auth", "t"}}, "getAuth('t|(null)')"},
        {{{"sns_auth", "deleted"}, {"sns_uid", "9"}}, "getAuth('deleted|9')"},
        // After a logout nothing is stored; the page is still answered.
        {nlohmann::json::object(), "getAuth('(null)|(null)')"},
        {{{"sns_auth", "t"}, {"sns_uid", "1');alert('x"}}, "getAuth('t|1\\');alert(\\'x')"},
    };
    for (const Case& c : cases) {
        ShellStage stage(c.stored);
        // The body is not read: any body gives the same answer.
        for (const nlohmann::json& body : {nlohmann::json(nullptr), nlohmann::json(5), nlohmann::json::object()}) {
            ASSERT_TRUE(stage.page().postMessage("ios_getCookie", body));
            stage.drain();
            EXPECT_EQ(stage.page().evaluatedScripts().back(), c.script) << c.stored << " body " << body;
        }
    }
}

// The answer carries the login: should the page that asked be replaced before the answer gets
// there, the page shown then must not get it.
TEST(GetAuthAnswer, RunsOnlyInTheDocumentThatAsked) {
    ShellStage stage(kStoredLoginToEscape);
    platform::ScriptMessage asked{"ios_getCookie", nullptr, stage.page().mainFrame()};
    asked.document = "a page replaced since";
    stage.tarnu().didReceiveScriptMessage(stage.page(), asked);
    EXPECT_EQ(stage.scriptCount(), 0u);
    EXPECT_EQ(stage.page().refusedScripts(), (std::vector<std::string>{"getAuth('a%2Bb%2Fc|1+2/3')"}));

    asked.document = stage.page().documentId();
    stage.tarnu().didReceiveScriptMessage(stage.page(), asked);
    EXPECT_EQ(stage.page().evaluatedScripts(), (std::vector<std::string>{"getAuth('a%2Bb%2Fc|1+2/3')"}));
}

TEST(BridgeSender, OnlyTheGamePagesMainFrameIsHeard) {
    const platform::FrameInfo strangers[] = {
        HeadlessWebView::frameFor("http://www.vorn.localhost/server/ad.html", /*mainFrame=*/false),
        HeadlessWebView::frameFor("http://evil.example/page.html"),
        HeadlessWebView::frameFor("http://evil-vorn.localhost/page.html"),
        HeadlessWebView::frameFor("https://www.vorn.localhost.evil.example/"),
        HeadlessWebView::frameFor("about:blank"),
        {true, "", "null"},
        HeadlessWebView::frameFor("ftp://www.vorn.localhost/x"),
    };
    for (const platform::FrameInfo& frame : strangers) {
        ShellStage stage(kStoredLoginToEscape, "2");
        const std::size_t scripts = stage.scriptCount();
        for (const char* name : {"ios_getCookie", "vnLogout"}) stage.page().postMessage(name, nullptr, frame);
        stage.page().postMessage("vnLogin", "sns_syninfo=s; sns_auth=theirs", frame);
        stage.drain();
        EXPECT_EQ(stage.scriptCount(), scripts) << frame.origin;
        EXPECT_EQ(stage.stored("sns_auth"), "a+b/c") << frame.origin;
        EXPECT_EQ(stage.stored("cookie"), "1") << frame.origin;
        EXPECT_TRUE(stage.tarnu().loginMainView->hidden()) << frame.origin;
    }

    // Any page of the cookie domain, over http or https and on any port, is the game's own: it reads
    // the login cookies anyway.
    for (const char* url :
         {"http://bbs.vorn.localhost/x", "https://www.vorn.localhost/server/tarnu-1.html",
          "https://bbs.vorn.localhost:8443/x", "http://www.vorn.localhost:8080/server/tarnu-1.html"}) {
        ShellStage stage(kStoredLoginToEscape);
        stage.page().postMessage("ios_getCookie", nullptr, HeadlessWebView::frameFor(url));
        stage.drain();
        EXPECT_EQ(stage.page().evaluatedScripts().back(), "getAuth('a%2Bb%2Fc|1+2/3')") << url;
    }
}

// The page changes while its messages wait to be handled: whatever posted them is gone, and the
// page shown now did not send them.
TEST(BridgeSender, AMessageOfAReplacedDocumentIsDropped) {
    const std::string game = "http://www.vorn.localhost/server/tarnu-1.html";
    struct Case {
        std::string poster;               // the main frame's page when it posts
        std::optional<std::string> next;  // where the main frame goes before the messages are handled
        bool commits;                     // that navigation commits in time
        bool acted;
    };
    const Case cases[] = {
        {"http://evil.example/steal.html", game, true, false},  // a foreign page going to the game page
        {game, "http://evil.example/", true, false},            // the game page leaving: no answer to the next
        {game, game + "?again", true, false},                   // even the game page again: another document
        {game, "http://evil.example/", false, true},            // still provisional: the game page is shown
        // A fragment: the engine asks the action policy and scrolls, committing no new document.
        {game, game + "#top", false, true},
        {game, std::nullopt, false, true},  // the page stays as it is
    };
    for (const Case& c : cases) {
        ShellStage stage(kStoredLoginToEscape, "2");
        HeadlessWebView& page = stage.page();
        if (c.poster != page.url()) {
            page.navigate({c.poster, {}}, page.mainFrame());
            stage.drain();
            page.finishNavigation();
            stage.drain();
        }
        const std::size_t scripts = stage.scriptCount();
        page.holdMessages();
        page.postMessage("vnLogout", nullptr);
        page.postMessage("vnLogin", "sns_syninfo=s; sns_auth=theirs; sns_uid=666");
        page.postMessage("ios_getCookie", nullptr);
        if (c.next) {
            page.navigate({*c.next, {}}, page.mainFrame());
            stage.drain();
            if (c.commits) page.commitNavigation();
            stage.drain();
        }
        page.releaseMessages();
        stage.drain();

        const std::string what = c.poster + " -> " + c.next.value_or("(stays)");
        EXPECT_EQ(stage.scriptCount() > scripts, c.acted) << what;
        EXPECT_EQ(stage.stored("sns_auth") != "a+b/c", c.acted) << what;
        if (!c.acted) {
            EXPECT_TRUE(stage.tarnu().loginMainView->hidden()) << what;
        }
    }
}

TEST(BridgeBodies, WrongKindsAndGarbageNeitherCrashNorTouchTheLogin) {
    const std::string huge(1 << 20, 'A');
    const nlohmann::json bodies[] = {
        nullptr,
        42,
        true,
        nlohmann::json::array({"sns_syninfo=s"}),
        {{"sns_syninfo", "s"}},
        "",
        ";;;;",
        "sns_=x",
        "sns_auth=" + huge,
        std::string(1 << 20, ';'),
    };
    {
        ShellStage stage(kStoredLoginToEscape, "1");
        const nlohmann::json before = stage.context().userDefaults().dictionaryRepresentation();
        for (const nlohmann::json& body : bodies) {
            for (const char* name : {"vnLogin", "iosShare", "iosPay", "wxLogin", "qqLogin", "wbLogin"})
                ASSERT_TRUE(stage.page().postMessage(name, body)) << name;
            stage.drain();
            EXPECT_EQ(stage.context().userDefaults().dictionaryRepresentation(), before)
                << body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 40);
        }
        EXPECT_TRUE(stage.page().contractViolations().empty());
    }

    // While the flag is down a page login is taken over: a text that is not UTF-8 could not be
    // stored as it stands and is dropped; a huge or odd but well-formed one is stored whole.
    ShellStage fresh(nlohmann::json{{"cookie", "0"}});
    fresh.page().postMessage("vnLogin", std::string("sns_syninfo=\xff\xfe; sns_auth=x"));
    fresh.drain();
    EXPECT_EQ(fresh.stored("cookie"), "0");
    EXPECT_FALSE(fresh.stored("sns_syninfo"));
    fresh.page().postMessage("vnLogin", "sns_syninfo=" + huge + "==; sns_auth=\"q\"");
    fresh.drain();
    EXPECT_EQ(fresh.stored("sns_syninfo"), huge + "==");
    EXPECT_EQ(fresh.stored("sns_auth"), "\"q\"");
}

TEST(BridgeLogout, AnyBodyLogsOut) {
    for (const nlohmann::json& body : {nlohmann::json(nullptr), nlohmann::json("x"), nlohmann::json::array()}) {
        ShellStage stage(kStoredLoginToEscape, "3");
        stage.page().postMessage("vnLogout", body);
        stage.drain();
        EXPECT_FALSE(stage.stored("sns_auth")) << body;
        EXPECT_EQ(stage.stored("cookie"), "0") << body;
        EXPECT_FALSE(stage.tarnu().loginMainView->hidden()) << body;
    }
}

}  // namespace
