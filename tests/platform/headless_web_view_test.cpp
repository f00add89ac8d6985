// The headless web view beyond the web view contract (tests/contract): its test controls (steps
// of a navigation, the dialog records), message delivery with the sending frame, and the user
// agent it announces.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_run_loop.h"
#include "platform/headless/headless_web_view.h"
#include "support/headless_launch.h"

namespace {

using platform::FrameInfo;
using platform::NavigationPolicy;
using platform::ScriptMessage;
using platform::UrlRequest;
using platform::WebView;
using platform::headless::HeadlessRunLoop;
using platform::headless::HeadlessWebView;

// Exercises the headless web view's test controls, beyond the shared contract. The fixture builds
// a view whose three message handlers, navigation delegate and UI delegate are all one
// RecordingDelegate. That delegate writes each callback as a line of text in events and keeps
// dialog completions so a test can answer them later. Tests move a navigation along by calling
// redirect, commit, finish or fail between run-loop drains, then compare the recorded order. They
// also check the dialog records and the contract violations the view logs, message delivery with
// the sending frame, and the user agent a launch gives new views.
const std::string kGame = "http://www.vorn.localhost/server/tarnu-1.html";
const std::string kOther = "http://www.vorn.localhost/other.html";

// Plays the application's side: writes every callback into `events`, answers policies as told.
class RecordingDelegate : public platform::NavigationDelegate,
                          public platform::UiDelegate,
                          public platform::ScriptMessageHandler {
public:
    std::vector<std::string> events;
    // The answers handed to decide, unless holdActionDecision keeps the action completion back in
    // heldDecision.
    NavigationPolicy actionPolicy = NavigationPolicy::Allow;
    NavigationPolicy responsePolicy = NavigationPolicy::Allow;
    bool holdActionDecision = false;
    std::function<void(NavigationPolicy)> heldDecision;
    std::vector<ScriptMessage> messages;
    // The latest completion of each dialog kind, kept so the test decides when, whether and how
    // often the page gets its answer.
    std::function<void()> alertDone;
    std::function<void(bool)> confirmDone;
    std::function<void(std::optional<std::string>)> promptDone;

    // "action answered" is pushed after decide returns. Its place in events therefore shows
    // whether the view started the navigation inside decide or later through the run loop.
    void decidePolicyForNavigationAction(WebView&, const platform::NavigationAction& action,
                                         std::function<void(NavigationPolicy)> decide) override {
        events.push_back("action " + action.request.url);
        if (holdActionDecision) heldDecision = decide;
        else decide(actionPolicy);
        events.push_back("action answered");
    }
    void decidePolicyForNavigationResponse(WebView&, const platform::NavigationResponse& response,
                                           std::function<void(NavigationPolicy)> decide) override {
        events.push_back("response " + std::to_string(response.status));
        decide(responsePolicy);
    }
    void didStartProvisionalNavigation(WebView&) override { events.push_back("start"); }
    void didCommitNavigation(WebView&) override { events.push_back("commit"); }
    void didFinishNavigation(WebView&) override { events.push_back("finish"); }
    void didFailProvisionalNavigation(WebView&, const std::string& error) override {
        events.push_back("fail " + error);
    }
    void didReceiveServerRedirect(WebView&) override { events.push_back("redirect"); }
    void webContentProcessDidTerminate(WebView&) override { events.push_back("terminated"); }

    // The completion is only stored, so the dialog stays open until the test calls it.
    void runJavaScriptAlert(WebView&, const std::string& message, const FrameInfo&,
                            std::function<void()> done) override {
        events.push_back("alert " + message);
        alertDone = std::move(done);
    }
    void runJavaScriptConfirm(WebView&, const std::string& message, const FrameInfo&,
                              std::function<void(bool)> done) override {
        events.push_back("confirm " + message);
        confirmDone = std::move(done);
    }
    void runJavaScriptTextInput(WebView&, const std::string& prompt, const std::optional<std::string>&,
                                const FrameInfo&, std::function<void(std::optional<std::string>)> done) override {
        events.push_back("prompt " + prompt);
        promptDone = std::move(done);
    }

    void didReceiveScriptMessage(WebView&, const ScriptMessage& message) override {
        events.push_back("message " + message.name);
        messages.push_back(message);
    }
};

class HeadlessWebViewTest : public ::testing::Test {
protected:
    HeadlessWebViewTest() {
        platform::WebViewConfiguration configuration;
        // One user script with empty source, injected at document end into all frames, since
        // forMainFrameOnly is false, as checked in ScriptsAndConfigurationAreRecorded.
        configuration.userScripts.push_back({"", platform::UserScript::Injection::AtDocumentEnd, false});
        for (const char* name : {"vnLogin", "wxLogin", "iosPay"})
            configuration.messageHandlers.emplace_back(name, &app);
        view = std::make_shared<HeadlessWebView>(platform::Rect(0, 20, 375, 647), configuration, loop, "agent");
        view->setNavigationDelegate(&app);
        view->setUiDelegate(&app);
    }

    // Loads the game page and lets it arrive.
    void showPage(const std::string& url) {
        view->loadRequest({url, {}});
        loop.drain();
        view->finishNavigation();
        loop.drain();
        app.events.clear();
    }

    HeadlessRunLoop loop;
    RecordingDelegate app;
    std::shared_ptr<HeadlessWebView> view;
};

using Events = std::vector<std::string>;

TEST_F(HeadlessWebViewTest, NavigationCallsTheDelegateInOrderFromTheRunLoop) {
    view->loadRequest({kGame, {{"Cookie", "sns_auth=a"}}});
    // Until commit the view still reports no address.
    EXPECT_TRUE(app.events.empty()) << "nothing may run inside loadRequest";
    EXPECT_EQ(view->url(), "");

    loop.drain();
    // The start comes after the policy call has returned, even when it answered at once.
    EXPECT_EQ(app.events, (Events{"action " + kGame, "action answered", "start"}));

    view->finishNavigation(200);
    // finishNavigation only posts its callbacks, so the count stays at 3 until the next drain.
    EXPECT_EQ(app.events.size(), 3u);
    loop.drain();
    EXPECT_EQ(app.events, (Events{"action " + kGame, "action answered", "start", "response 200", "commit", "finish"}));
    EXPECT_EQ(view->url(), kGame);
    // loads keeps each request the application made, with its headers as given.
    ASSERT_EQ(view->loads().size(), 1u);
    EXPECT_EQ(view->loads()[0].headers, (platform::HeaderList{{"Cookie", "sns_auth=a"}}));
    EXPECT_EQ(view->currentNavigation(), nullptr);
    EXPECT_TRUE(view->contractViolations().empty());
}

TEST_F(HeadlessWebViewTest, CommitAndFinishAreSeparateSteps) {
    view->loadRequest({kGame, {}});
    loop.drain();
    // After the redirect the navigation carries kOther, and a 404 response still commits, so url()
    // reports the redirect target.
    view->redirectNavigation(kOther);
    loop.drain();
    view->commitNavigation(404);
    loop.drain();
    EXPECT_EQ(view->url(), kOther);
    view->finishNavigation();
    loop.drain();
    EXPECT_EQ(app.events,
              (Events{"action " + kGame, "action answered", "start", "redirect", "response 404", "commit", "finish"}));
}

TEST(HeadlessWebViewNavigation, CancelledNavigationGoesNoFurther) {
    struct Case {
        const char* name;
        NavigationPolicy action, response;
        Events events;
    };
    // The delegate's log after a cancel: a cancelled action gets no start, and a cancelled
    // response gets no commit or finish.
    const Case cases[] = {
        {"action cancelled", NavigationPolicy::Cancel, NavigationPolicy::Allow, {"action " + kGame, "action answered"}},
        {"response cancelled",
         NavigationPolicy::Allow,
         NavigationPolicy::Cancel,
         {"action " + kGame, "action answered", "start", "response 200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRunLoop loop;
        RecordingDelegate app;
        app.actionPolicy = c.action;
        app.responsePolicy = c.response;
        auto view = std::make_shared<HeadlessWebView>(platform::Rect(), platform::WebViewConfiguration{}, loop, "");
        view->setNavigationDelegate(&app);
        view->loadRequest({kGame, {}});
        loop.drain();
        // Only the response case still has a navigation waiting to be finished; the action case
        // has none left.
        if (view->currentNavigation()) view->finishNavigation();
        loop.drain();
        EXPECT_EQ(app.events, c.events);
        EXPECT_EQ(view->url(), "");
        EXPECT_EQ(view->currentNavigation(), nullptr);
        // Finishing with no navigation in progress throws instead of being ignored.
        EXPECT_THROW(view->finishNavigation(), std::logic_error);
    }
}

TEST_F(HeadlessWebViewTest, ProvisionalFailureIsReportedAndEndsTheNavigation) {
    view->loadRequest({kGame, {}});
    loop.drain();
    view->failNavigation("offline");
    loop.drain();
    EXPECT_EQ(app.events, (Events{"action " + kGame, "action answered", "start", "fail offline"}));
    EXPECT_EQ(view->url(), "");
    EXPECT_THROW(view->finishNavigation(), std::logic_error);
}

TEST_F(HeadlessWebViewTest, FailureAfterCommitIsNotReported) {
    view->loadRequest({kGame, {}});
    loop.drain();
    view->commitNavigation();
    loop.drain();
    app.events.clear();
    // Once committed, a failure neither reaches the delegate nor takes back the committed address.
    view->failNavigation("reset");
    loop.drain();
    EXPECT_TRUE(app.events.empty());
    EXPECT_EQ(view->url(), kGame);
}

TEST_F(HeadlessWebViewTest, NewLoadStopsTheProvisionalOne) {
    view->loadRequest({kGame, {}});
    loop.drain();
    view->loadRequest({kOther, {}});
    loop.drain();
    // The first navigation is failed with "cancelled" after the second one's policy is answered
    // and before the second starts.
    EXPECT_EQ(app.events, (Events{"action " + kGame, "action answered", "start", "action " + kOther, "action answered",
                                  "fail cancelled", "start"}));
    view->finishNavigation();
    loop.drain();
    EXPECT_EQ(view->url(), kOther);
}

TEST_F(HeadlessWebViewTest, OtherFramesAskOnlyTheActionPolicy) {
    showPage(kGame);
    // The second argument false makes a frame that is not the main frame: such a navigation asks
    // the action policy and then ends without becoming the current navigation.
    view->navigate({"about:blank", {}}, HeadlessWebView::frameFor("about:blank", false));
    loop.drain();
    EXPECT_EQ(app.events, (Events{"action about:blank", "action answered"}));
    EXPECT_EQ(view->currentNavigation(), nullptr);
    EXPECT_EQ(view->url(), kGame);
}

TEST_F(HeadlessWebViewTest, HeldDecisionKeepsTheNavigationWaiting) {
    app.holdActionDecision = true;
    view->loadRequest({kGame, {}});
    loop.drain();
    EXPECT_EQ(app.events, (Events{"action " + kGame, "action answered"}));
    EXPECT_TRUE(view->contractViolations().empty()) << "a held completion is not a broken one";

    // Answering later posts the start instead of running it inside the call, so the count is still
    // 2 until the drain.
    app.heldDecision(NavigationPolicy::Allow);
    EXPECT_EQ(app.events.size(), 2u);
    loop.drain();
    EXPECT_EQ(app.events.back(), "start");
}

TEST_F(HeadlessWebViewTest, DialogAnswersReachThePageOnce) {
    showPage(kGame);
    FrameInfo frame = view->mainFrame();
    // Each run call returns the dialog's index in dialogs(): here 0, 1 and 2, with the dropped one
    // below getting 3. The violation messages name dialogs by these indexes.
    std::size_t alert = view->runAlert("hello", frame);
    std::size_t confirm = view->runConfirm("sure?", frame);
    std::size_t prompt = view->runPrompt("name", std::string("guest"), frame);
    EXPECT_TRUE(app.events.empty());
    loop.drain();
    EXPECT_EQ(app.events, (Events{"alert hello", "confirm sure?", "prompt name"}));
    EXPECT_EQ(view->dialogs()[prompt].defaultText, "guest");

    app.alertDone();
    app.confirmDone(true);
    // The second answer to dialog 1 is logged as a violation and does not change the first answer.
    app.confirmDone(false);
    app.promptDone(std::string(""));
    EXPECT_TRUE(view->dialogs()[alert].answered);
    EXPECT_EQ(view->dialogs()[confirm].confirmed, true) << "a second answer is ignored";
    EXPECT_EQ(view->dialogs()[prompt].text, std::optional<std::string>(""));
    ASSERT_EQ(view->contractViolations().size(), 1u);
    EXPECT_EQ(view->contractViolations()[0], "called twice: completion of dialog 1");

    std::size_t dropped = view->runAlert("lost", frame);
    loop.drain();
    // Clearing the only stored completion of dialog 3 leaves it never called, so the view marks it
    // dropped and logs a violation.
    app.alertDone = nullptr;
    EXPECT_FALSE(view->dialogs()[dropped].answered);
    EXPECT_TRUE(view->dialogs()[dropped].dropped) << "the page got the default answer";
    ASSERT_EQ(view->contractViolations().size(), 2u);
    EXPECT_EQ(view->contractViolations()[1], "never called: completion of dialog 3");
}

TEST_F(HeadlessWebViewTest, MessagesArriveWithTheirSendingFrame) {
    EXPECT_EQ(view->messageHandlerNames(), (std::vector<std::string>{"vnLogin", "wxLogin", "iosPay"}));
    showPage(kGame);

    // postMessage with no frame sends from the main frame at the page's address; the origin is the
    // address without its path.
    EXPECT_TRUE(view->postMessage("vnLogin", "sns_auth=x"));
    FrameInfo iframe = HeadlessWebView::frameFor("https://ads.example.localhost:8443/frame.html", false);
    EXPECT_TRUE(view->postMessage("iosPay", {{"productid", "p1"}}, iframe));
    EXPECT_TRUE(view->postMessage("wxLogin", nullptr));
    // An unregistered name is refused at once with false; accepted messages wait for the next
    // drain.
    EXPECT_FALSE(view->postMessage("ios_getCookie", "x")) << "no such handler";
    EXPECT_TRUE(app.messages.empty());

    loop.drain();
    ASSERT_EQ(app.messages.size(), 3u);
    EXPECT_EQ(app.messages[0].body, "sns_auth=x");
    EXPECT_TRUE(app.messages[0].frame.mainFrame);
    EXPECT_EQ(app.messages[0].frame.origin, "http://www.vorn.localhost");
    EXPECT_EQ(app.messages[0].frame.url, kGame);
    EXPECT_EQ(app.messages[1].name, "iosPay");
    EXPECT_EQ(app.messages[1].body["productid"], "p1");
    EXPECT_FALSE(app.messages[1].frame.mainFrame);
    EXPECT_EQ(app.messages[1].frame.origin, "https://ads.example.localhost:8443");
    EXPECT_TRUE(app.messages[2].body.is_null());
}

TEST_F(HeadlessWebViewTest, RemovedHandlerGetsNothingMore) {
    // This message is accepted while the handler exists, yet it is not delivered once the handler
    // has been removed before the drain.
    EXPECT_TRUE(view->postMessage("vnLogin", "queued"));
    view->removeScriptMessageHandler("vnLogin");
    EXPECT_FALSE(view->postMessage("vnLogin", "late"));
    loop.drain();
    EXPECT_TRUE(app.messages.empty());
    EXPECT_EQ(view->messageHandlerNames(), (std::vector<std::string>{"wxLogin", "iosPay"}));
    EXPECT_EQ(view->removedHandlerNames(), (std::vector<std::string>{"vnLogin"}));
}

TEST(HeadlessWebViewFrames, OriginLeavesOutDefaultPortsAndUserInfo) {
    struct Case {
        std::string url, origin;
    };
    const Case cases[] = {
        {"https://www.vorn.localhost:443/a?b=1", "https://www.vorn.localhost"},
        {"http://WWW.Vorn.localhost:8080/x", "http://www.vorn.localhost:8080"},
        {"http://user:pw@game.vorn.localhost/", "http://game.vorn.localhost"},
        {"http://www.vorn.localhost:80", "http://www.vorn.localhost"},
        {"about:blank", ""},
        {"", ""},
    };
    // Origins are lowercased and drop default ports and user info; about:blank and an empty
    // address have none.
    for (const Case& c : cases) EXPECT_EQ(HeadlessWebView::frameFor(c.url).origin, c.origin) << c.url;
}

TEST_F(HeadlessWebViewTest, ReloadAndBackRepeatCommittedRequests) {
    view->loadRequest({kGame, {{"Cookie", "sns_auth=a"}}});
    loop.drain();
    view->finishNavigation();
    loop.drain();
    showPage(kOther);

    // Termination is reported on its own; the reload that follows asks again for kOther, which is
    // why its action sits at index 1, after "terminated".
    view->terminateWebContentProcess();
    loop.drain();
    EXPECT_EQ(app.events, (Events{"terminated"}));
    view->reload();
    loop.drain();
    EXPECT_EQ(app.events.at(1), "action " + kOther);

    view->finishNavigation();
    loop.drain();
    app.events.clear();
    view->goBack();
    loop.drain();
    view->finishNavigation();
    loop.drain();
    EXPECT_EQ(app.events.front(), "action " + kGame);
    EXPECT_EQ(view->url(), kGame);
    // Two loads: kGame and the kOther load made by showPage; reload and goBack are counted
    // separately.
    EXPECT_EQ(view->loads().size(), 2u) << "reload and back are not loads of the application";
    EXPECT_EQ(view->reloadCount(), 1);
    EXPECT_EQ(view->goBackCount(), 1);
}

TEST_F(HeadlessWebViewTest, DroppedWebViewRunsNoMoreCallbacks) {
    view->loadRequest({kGame, {}});
    view->postMessage("vnLogin", "x");
    view->runAlert("a", view->mainFrame());
    // The view is released while a load, a message and an alert are still queued; the drain must
    // run none of them.
    view.reset();
    EXPECT_NO_THROW(loop.drain());
    EXPECT_TRUE(app.events.empty());
}

TEST_F(HeadlessWebViewTest, ScriptsAndConfigurationAreRecorded) {
    view->evaluateJavaScript("cnzz();");
    view->evaluateJavaScript("getAuth('a|b')");
    view->setScrollBounces(false);
    // Evaluated scripts are recorded only: the drain brings no callback.
    loop.drain();
    EXPECT_EQ(view->evaluatedScripts(), (std::vector<std::string>{"cnzz();", "getAuth('a|b')"}));
    EXPECT_TRUE(app.events.empty());
    EXPECT_FALSE(view->scrollBounces());
    ASSERT_EQ(view->userScripts().size(), 1u);
    EXPECT_FALSE(view->userScripts()[0].forMainFrameOnly);
    EXPECT_EQ(view->userAgent(), "agent");
}

// ---- made by the headless backend -------------------------------------------------------------

TEST(HeadlessWebViewUserAgent, ComesFromTheUserAgentDefaultWhenTheViewIsMade) {
    // A view takes its user agent when it is made: the text stored under "UserAgent" in the user
    // defaults, or the engine's own when there is none.
    vorntest::HeadlessLaunch launch;
    auto& context = launch.context();
    const std::string engine = launch.controls().engineUserAgent();

    auto first = context.makeWebView({}, {});
    EXPECT_EQ(first->userAgent(), engine);

    context.userDefaults().registerDefaults({{"UserAgent", engine + ";aid:1;"}});
    auto second = context.makeWebView({}, {});
    EXPECT_EQ(second->userAgent(), engine + ";aid:1;");
    EXPECT_EQ(first->userAgent(), engine) << "a made web view keeps its user agent";
    // controls().webView() follows the most recently made view.
    EXPECT_EQ(launch.controls().webView(), second);

    context.userDefaults().set("UserAgent", 12);  // not a text: the engine's own
    EXPECT_EQ(context.makeWebView({}, {})->userAgent(), engine);
}

TEST(HeadlessWebViewUserAgent, LatestWebViewIsGoneWithItsLaunch) {
    vorntest::HeadlessLaunch launch;
    // The launch does not keep its views alive: once nobody holds the view, controls reports none.
    launch.context().makeWebView({}, {});  // nobody keeps it
    EXPECT_EQ(launch.controls().webView(), nullptr);
    auto kept = std::dynamic_pointer_cast<HeadlessWebView>(launch.context().makeWebView({}, {}));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(launch.controls().webView(), kept);
    // After relaunch the old view is no longer the latest one, even though kept still holds it.
    launch.relaunch();
    EXPECT_EQ(launch.controls().webView(), nullptr);
    kept->loadRequest({kGame, {}});  // its launch has ended: nothing is posted anywhere
    launch.runLoop().drain();
    // The request is still recorded on the view itself.
    EXPECT_EQ(kept->loads().size(), 1u);
}

}  // namespace
