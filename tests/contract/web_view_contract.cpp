// The web view's contract, run for each backend that instantiates WebViewContract.
#include "contract/web_view_contract.h"

#include <algorithm>

namespace contract {

using platform::NavigationPolicy;
using platform::WebView;
using Events = std::vector<std::string>;

// The application's side: records what it is told and answers as the case says.
class Application : public platform::NavigationDelegate, public platform::UiDelegate {
public:
    // Keeps the stage's loop so that dialog answers and Later policy answers can be posted as
    // later tasks rather than given inside the view's call.
    explicit Application(platform::RunLoop& loop) : loop_(loop) {}

    // How a policy completion is treated: called from a later task, called twice at once (the
    // first answer, then the opposite), or let go of without a call.
    enum class Answering { Later, Twice, Drop };
    // Later is the default, so show() and most cases see ordinary, well-behaved policy answers.
    Answering answering = Answering::Later;
    // Compared with the action's request URL; an exact match answers Cancel, anything else Allow.
    std::vector<std::string> cancelled;  // addresses whose navigation action is cancelled
    NavigationPolicy responsePolicy = NavigationPolicy::Allow;
    // Dialogs are answered from a later task, and then once more, which the page must not hear.
    std::optional<std::string> promptAnswer = "typed";
    bool dropConfirm = false;  // let go of a confirm's completion without a call

    // "action <url>", "start", "reached <url>", "response <status>", "commit", "finish", "fail"
    Events events;
    Events dialogs;  // "alert:<message>@<origin>", "confirm:<message>", "prompt:<text>/<default>"
    // Counts exact matches, so "finish" counts finished navigations and ignores every other entry.
    long count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }

    void decidePolicyForNavigationAction(WebView&, const platform::NavigationAction& action,
                                         std::function<void(NavigationPolicy)> decide) override {
        events.push_back("action " + action.request.url);
        // Only the action policy looks at cancelled; the response policy is set separately through
        // responsePolicy.
        bool cancel = std::find(cancelled.begin(), cancelled.end(), action.request.url) != cancelled.end();
        answer(std::move(decide), cancel ? NavigationPolicy::Cancel : NavigationPolicy::Allow);
    }
    void decidePolicyForNavigationResponse(WebView&, const platform::NavigationResponse& response,
                                           std::function<void(NavigationPolicy)> decide) override {
        // Records the status before answering, so a cancelled response still leaves "response 200"
        // in the events.
        events.push_back("response " + std::to_string(response.status));
        answer(std::move(decide), responsePolicy);
    }
    void didStartProvisionalNavigation(WebView&) override { events.push_back("start"); }
    void didCommitNavigation(WebView&) override { events.push_back("commit"); }
    void didFinishNavigation(WebView&) override { events.push_back("finish"); }
    void didFailProvisionalNavigation(WebView&, const std::string&) override { events.push_back("fail"); }
    void didReachMainFrameAddress(WebView&, const std::string& url) override { events.push_back("reached " + url); }

    void runJavaScriptAlert(WebView&, const std::string& message, const platform::FrameInfo& frame,
                            std::function<void()> done) override {
        dialogs.push_back("alert:" + message + "@" + frame.origin);
        // Calls done twice from one later task: the view must pass only the first call to the page
        // and log the second as a "called twice" violation.
        loop_.post([done] {
            done();
            done();
        });
    }
    void runJavaScriptConfirm(WebView&, const std::string& message, const platform::FrameInfo&,
                              std::function<void(bool)> done) override {
        dialogs.push_back("confirm:" + message);
        // Returning without posting drops the only copy of done, which the page must see as false
        // and the view must log as "never called".
        if (dropConfirm) return;
        loop_.post([done] {
            // true is the answer that counts; the false that follows must be ignored.
            done(true);
            done(false);
        });
    }
    void runJavaScriptTextInput(WebView&, const std::string& prompt, const std::optional<std::string>& defaultText,
                                const platform::FrameInfo&,
                                std::function<void(std::optional<std::string>)> done) override {
        // A missing default is written as "(none)", so the record shows whether a default reached
        // the delegate.
        dialogs.push_back("prompt:" + prompt + "/" + defaultText.value_or("(none)"));
        loop_.post([done, text = promptAnswer] {
            done(text);
            // The second answer, "again", must never reach the page.
            done("again");
        });
    }

private:
    // Every policy decision goes through here, so answering chooses the behaviour of both the
    // action and the response decisions.
    void answer(std::function<void(NavigationPolicy)> decide, NavigationPolicy policy) {
        switch (answering) {
        case Answering::Later:
            loop_.post([decide, policy] { decide(policy); });
            break;
        case Answering::Twice:
            // Called inside the delegate call itself: the view must take this first policy and log
            // the opposite one that follows as a violation.
            decide(policy);
            decide(policy == NavigationPolicy::Allow ? NavigationPolicy::Cancel : NavigationPolicy::Allow);
            break;
        case Answering::Drop:
            // decide is destroyed here without a call; the view must treat that as Cancel.
            break;
        }
    }

    platform::RunLoop& loop_;
};

// stage is declared before app, so it exists when app is built with the stage's loop.
WebViewContract::WebViewContract() : stage(GetParam().make()), app(std::make_unique<Application>(stage->loop())) {
    stage->view().setNavigationDelegate(app.get());
    stage->view().setUiDelegate(app.get());
}

// app is destroyed before stage, so the view's delegate pointers are cleared first and never point
// at a destroyed Application.
WebViewContract::~WebViewContract() {
    stage->view().setNavigationDelegate(nullptr);
    stage->view().setUiDelegate(nullptr);
}

void WebViewContract::show(const std::string& url) {
    // Counts the finishes already recorded, so the wait below ends on a new finish even when
    // earlier events were not cleared.
    long finished = app->count("finish");
    stage->view().loadRequest({url, {}});
    // On failure the message prints the recorded events, which shows how far the navigation got.
    ASSERT_TRUE(stage->runUntil([&] { return app->count("finish") > finished; }))
        << ::testing::PrintToString(app->events);
    // Clears the events so a case compares only what follows the page being shown.
    app->events.clear();
}

namespace {

using nlohmann::json;
using Kind = PageDialog::Kind;

TEST_P(WebViewContract, ANavigationIsToldInOrderAndNothingInsideTheCallThatStartedIt) {
    const std::string page = stage->pageUrl("/game.html");
    // Before any load the view reports an empty address.
    EXPECT_EQ(stage->view().url(), "") << "no address before the first load";
    stage->view().loadRequest({page, {}});
    EXPECT_TRUE(app->events.empty()) << "nothing may be told inside loadRequest";
    ASSERT_TRUE(stage->runUntil([&] { return app->count("finish") == 1; })) << ::testing::PrintToString(app->events);
    // The full order of one successful load: policy for the action, provisional start, address
    // reached, response policy with its status, commit, then finish.
    EXPECT_EQ(app->events, (Events{"action " + page, "start", "reached " + page, "response 200", "commit", "finish"}));
    EXPECT_EQ(stage->view().url(), page);
    EXPECT_TRUE(stage->view().contractViolations().empty());
}

TEST_P(WebViewContract, AProvisionalFailureIsToldAndTheNavigationNeverFinishes) {
    const std::string unreachable = stage->unreachableUrl();
    stage->view().loadRequest({unreachable, {}});
    // The failed load stops after "fail" with no response, commit or finish; the second load must
    // then run its full sequence from the start.
    ASSERT_TRUE(stage->runUntil([&] { return app->count("fail") == 1; })) << ::testing::PrintToString(app->events);
    const std::string page = stage->pageUrl("/game.html");
    stage->view().loadRequest({page, {}});
    ASSERT_TRUE(stage->runUntil([&] { return app->count("finish") == 1; })) << ::testing::PrintToString(app->events);
    EXPECT_EQ(app->events, (Events{"action " + unreachable, "start", "reached " + unreachable, "fail", "action " + page,
                                   "start", "reached " + page, "response 200", "commit", "finish"}));
    EXPECT_EQ(stage->view().url(), page);
}

TEST_P(WebViewContract, ACancelledNavigationLeavesThePageShown) {
    const std::string page = stage->pageUrl("/game.html");
    const std::string elsewhere = stage->pageUrl("/elsewhere.html");
    Events responseCancelled = {"action " + elsewhere, "start", "reached " + elsewhere, "response 200"};
    // The engine ends a load whose response it was told to drop as a provisional failure ("frame
    // load interrupted"), as the phone's does; the headless backend just stops it.
    if (GetParam().cancelledResponseFails)
        responseCancelled.insert(responseCancelled.end(), {"reached " + elsewhere, "fail"});
    struct Case {
        const char* what;
        bool cancelAction;
        NavigationPolicy response;
        Events events;
    };
    const Case cases[] = {
        {"action cancelled", true, NavigationPolicy::Allow, {"action " + elsewhere}},
        {"response cancelled", false, NavigationPolicy::Cancel, responseCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(page);
        // Set again in each case, so the response case does not inherit the cancel list of the
        // action case.
        app->cancelled = c.cancelAction ? Events{elsewhere} : Events{};
        app->responsePolicy = c.response;
        stage->pageNavigates(elsewhere);
        // Waits for at least the expected number of events, then settle() lets any further event
        // arrive, so the comparison below catches extra events as well as missing ones.
        ASSERT_TRUE(stage->runUntil([&] { return app->events.size() >= c.events.size(); }));
        stage->settle();
        EXPECT_EQ(app->events, c.events);
        EXPECT_EQ(stage->view().url(), page);
        // Reset before the next case's show(page), whose own response would otherwise be
        // cancelled.
        app->responsePolicy = NavigationPolicy::Allow;
    }
}

TEST_P(WebViewContract, APolicyAnswerIsTakenOnceAndADroppedOneCancels) {
    // Every decision gets Allow and then Cancel at once; the load still finishes, which shows the
    // first answer is the one kept.
    app->answering = Application::Answering::Twice;  // Allow, then Cancel: the first holds
    const std::string page = stage->pageUrl("/game.html");
    show(page);
    // A reference to the view's own list, so later checks see the violations added after this
    // line.
    const auto& violations = stage->view().contractViolations();
    ASSERT_EQ(violations.size(), 2u) << ::testing::PrintToString(violations);
    // rfind(prefix, 0) == 0 checks that the message starts with the prefix and lets the rest vary.
    EXPECT_EQ(violations[0].rfind("called twice: action policy", 0), 0u) << violations[0];
    EXPECT_EQ(violations[1].rfind("called twice: response policy", 0), 0u) << violations[1];

    app->answering = Application::Answering::Drop;
    const std::string elsewhere = stage->pageUrl("/elsewhere.html");
    stage->pageNavigates(elsewhere);
    // The dropped action decision adds the third violation; settle() then shows that no navigation
    // followed.
    ASSERT_TRUE(stage->runUntil([&] { return violations.size() == 3; }));
    stage->settle();
    EXPECT_EQ(violations[2].rfind("never called: action policy", 0), 0u) << violations[2];
    EXPECT_EQ(app->events, (Events{"action " + elsewhere})) << "a dropped decision cancels";
    EXPECT_EQ(stage->view().url(), page);
}

TEST_P(WebViewContract, PageDialogsWaitForTheUiDelegateAndHearOneAnswerEach) {
    show(stage->pageUrl("/dialogs.html"));
    std::optional<json> results;
    // Polls dialogResults on each check and keeps the last value, which holds the results once all
    // dialogs have returned.
    auto answered = [&] { return (results = stage->dialogResults()).has_value(); };

    stage->pageOpensDialogs({{Kind::Alert, "提示 text"}, {Kind::Confirm, "sure?"}, {Kind::Prompt, "name", "default"}});
    ASSERT_TRUE(stage->runUntil(answered));
    // An alert returns "undefined", the confirm takes its first answer, true, and the prompt takes
    // "typed", not the later "again".
    EXPECT_EQ(*results, json::parse(R"(["undefined", true, "typed"])"));
    EXPECT_EQ(app->dialogs, (Events{"alert:提示 text@" + stage->pageOrigin(), "confirm:sure?", "prompt:name/default"}));
    // One "called twice" violation per dialog, numbered 0 to 2 in the order the dialogs opened.
    EXPECT_EQ(stage->view().contractViolations(),
              (Events{"called twice: completion of dialog 0", "called twice: completion of dialog 1",
                      "called twice: completion of dialog 2"}));

    // A prompt answered with nothing gives null; a confirm whose completion is dropped gives false.
    app->promptAnswer.reset();
    app->dropConfirm = true;
    // The numbering continues across calls: this prompt is dialog 3 and this confirm is dialog 4.
    stage->pageOpensDialogs({{Kind::Prompt, "again"}, {Kind::Confirm, "dropped"}});
    ASSERT_TRUE(stage->runUntil(answered));
    // An empty optional from the prompt reaches the page as null; the dropped confirm gives false.
    EXPECT_EQ(*results, json::parse(R"([null, false])"));
    const auto& violations = stage->view().contractViolations();
    ASSERT_EQ(violations.size(), 5u) << ::testing::PrintToString(violations);
    EXPECT_EQ(violations[3], "called twice: completion of dialog 3");
    // The dropped confirm adds a "never called" violation, while the prompt's second answer adds a
    // "called twice" one.
    EXPECT_EQ(violations[4], "never called: completion of dialog 4");
}

TEST_P(WebViewContract, WithoutAUiDelegateThePageGetsTheEnginesOwnAnswers) {
    show(stage->pageUrl("/dialogs.html"));
    // Only the UI delegate is removed; the navigation delegate stays set.
    stage->view().setUiDelegate(nullptr);
    std::optional<json> results;
    stage->pageOpensDialogs({{Kind::Alert, "a"}, {Kind::Confirm, "c"}, {Kind::Prompt, "p", "d"}});
    ASSERT_TRUE(stage->runUntil([&] { return (results = stage->dialogResults()).has_value(); }));
    // The engine's own answers, given without a delegate: undefined, false and null, with nothing
    // recorded and no violations.
    EXPECT_EQ(*results, json::parse(R"(["undefined", false, null])"));
    EXPECT_TRUE(app->dialogs.empty());
    EXPECT_TRUE(stage->view().contractViolations().empty());
}

// A script meant for one document runs there, and never in the document that replaced it.
TEST_P(WebViewContract, AScriptForOneDocumentRunsOnlyWhileThatDocumentIsShown) {
    const std::string firstUrl = stage->pageUrl("/game.html");
    show(firstUrl);
    // The document shown now; its id is what a later script call names.
    const std::optional<platform::PageDocument> first = stage->view().mainFrameDocument();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->url, firstUrl);
    std::vector<bool> ran;
    const auto tell = [&](bool didRun) { ran.push_back(didRun); };
    stage->view().evaluateJavaScriptInDocument("1;", first->id, tell);
    // The result comes back later from the loop, never inside evaluateJavaScriptInDocument.
    EXPECT_TRUE(ran.empty()) << "told later, not inside the call";
    ASSERT_TRUE(stage->runUntil([&] { return ran.size() == 1; }));

    show(stage->pageUrl("/elsewhere.html"));
    const std::optional<platform::PageDocument> second = stage->view().mainFrameDocument();
    ASSERT_TRUE(second);
    // A new load gives the main frame a document with a new id.
    EXPECT_NE(second->id, first->id);
    stage->view().evaluateJavaScriptInDocument("1;", first->id, tell);
    stage->view().evaluateJavaScriptInDocument("1;", second->id, tell);
    ASSERT_TRUE(stage->runUntil([&] { return ran.size() == 3; }));
    // The results come back in call order: the script for the replaced document reports false and
    // the one for the shown document reports true.
    EXPECT_EQ(ran, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace contract
