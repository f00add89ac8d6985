#pragma once
// The headless web view: no engine, the test plays the page. It records what the application asks
// of the page (loads, scripts, handlers) and lets the test act as the page and its engine: post
// script messages, move navigations along, end the content process, open dialogs.
//
// As in the real engine every delegate callback arrives in a run-loop task, never inside the call
// that caused it. A navigation asks, in this order: action policy -> didStartProvisionalNavigation
// -> (the test: commit) response policy -> didCommitNavigation -> (the test: finish)
// didFinishNavigation; or, while provisional, didFailProvisionalNavigation. A navigation whose
// policy answer is Cancel (as is a dropped decision handler's) goes no further. Navigations of other frames ask the
// action policy only.
//
//     wv.loadRequest(...);            // by the application
//     loop.drain();                   // action policy, start
//     wv.finishNavigation();          // the test: the page arrived
//     loop.drain();                   // response policy, commit, finish
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_run_loop.h"
#include "platform/web/web_view.h"

namespace platform::headless {

class HeadlessWebView : public WebView {
public:
    HeadlessWebView(Rect frame, WebViewConfiguration configuration, HeadlessRunLoop& runLoop, std::string userAgent);
    ~HeadlessWebView() override;

    // ---- what the application did (test controls) ------------------------------------------------

    const std::vector<UrlRequest>& loads() const { return loads_; }  // every loadRequest, in order
    // Every cookie written into the engine's store (storeCookies), in order. The loads above send
    // their own Cookie header, as the phone's engine does; the store does not add to it.
    const std::vector<HttpCookie>& storedCookies() const { return storedCookies_; }
    // Scripts that ran in the page, in order: every evaluateJavaScript, and each
    // evaluateJavaScriptInDocument whose document was the one shown.
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    // Scripts of evaluateJavaScriptInDocument that did not run: another document was shown.
    const std::vector<std::string>& refusedScripts() const { return refusedScripts_; }
    const std::vector<UserScript>& userScripts() const { return userScripts_; }
    // Handlers removed (registered ones only), in order; messageHandlerNames() has those left.
    const std::vector<std::string>& removedHandlerNames() const { return removedHandlers_; }
    bool ownProcessPool() const { return ownProcessPool_; }
    int reloadCount() const { return reloads_; }
    int goBackCount() const { return backs_; }
    // Broken completion contracts: contractViolations(), as on every web view.

    // ---- the page and its engine (test controls) -------------------------------------------------

    // The frame info of a document at `url` ("scheme://host[:port]" origin, default port left out).
    static FrameInfo frameFor(const std::string& url, bool mainFrame = true);
    // The main frame of the page shown now.
    FrameInfo mainFrame() const { return frameFor(url_, true); }
    // The name of the main frame's document shown now (PageDocument::id); each commit makes a new one.
    std::string documentId() const { return std::to_string(document_); }

    // The page posts `body` to the handler `name`. False, with nothing delivered, when no handler
    // of that name is registered (the page's call would throw); otherwise the handler receives it
    // in a task. The message keeps the main frame's document of the moment it was posted: when
    // another document has committed by the time it is handled, it arrives with documentCurrent
    // false.
    bool postMessage(const std::string& name, const nlohmann::json& body, const FrameInfo& frame);
    bool postMessage(const std::string& name, const nlohmann::json& body) {
        return postMessage(name, body, mainFrame());
    }

    // While held, posted messages wait in the engine (as behind a busy page process) and reach the
    // run loop only when released, in order: a navigation can commit before they are handled.
    void holdMessages() { holdMessages_ = true; }
    void releaseMessages();

    enum class Phase { DecidingAction, Provisional, DecidingResponse, Committed, Finished, Failed, Cancelled };
    struct Navigation {
        std::uint64_t id = 0;
        NavigationAction action;
        Phase phase = Phase::DecidingAction;
        enum class Kind { Load, Reload, Back } kind = Kind::Load;  // what its commit does to the history
        bool finishWhenCommitted = false;
    };
    const std::vector<Navigation>& navigations() const { return navigations_; }
    // The main-frame navigation in progress (provisional up to committed), if any.
    const Navigation* currentNavigation() const;

    // A navigation the page starts (a link, a script, a frame); it asks the action policy first.
    // `frameNamed` false: the action policy is not told which frame navigates, as on the desktop
    // engine (the main frame's navigation still tells the addresses it reaches).
    void navigate(const UrlRequest& request, const FrameInfo& targetFrame, bool frameNamed = true);
    // The current navigation's server sends it elsewhere: didReceiveServerRedirect in a task.
    void redirectNavigation(const std::string& url);
    // The current navigation's response arrives: response policy, then commit. The status goes to
    // the response policy.
    void commitNavigation(long status = 200);
    // The current navigation ends well: committed first when it is not yet, then didFinishNavigation.
    void finishNavigation(long status = 200);
    // The current navigation fails: didFailProvisionalNavigation while provisional; after the
    // commit the engine reports nothing the delegate hears of.
    void failNavigation(const std::string& error);
    // Each of the four above throws std::logic_error when no main-frame navigation is in progress.

    // The page's content process ended (crash, memory): webContentProcessDidTerminate in a task.
    void terminateWebContentProcess();

    // The page opens a dialog; the UI delegate gets it in a task. Returns the dialog's index.
    std::size_t runAlert(const std::string& message, const FrameInfo& frame);
    std::size_t runConfirm(const std::string& message, const FrameInfo& frame);
    std::size_t runPrompt(const std::string& prompt, const std::optional<std::string>& defaultText,
                          const FrameInfo& frame);

    struct Dialog {
        enum class Kind { Alert, Confirm, Prompt } kind;
        std::string message;  // the alert's or confirm's message, the prompt's text
        std::optional<std::string> defaultText;
        FrameInfo frame;
        bool answered = false;            // the completion was called
        bool dropped = false;             // the completion went uncalled: the page got the default answer
        std::optional<bool> confirmed;    // Confirm: the answer
        std::optional<std::string> text;  // Prompt: the answer; nullopt for null
    };
    // In the order opened; the "dialog N" of a contract violation is dialogs()[N].
    const std::vector<Dialog>& dialogs() const { return dialogs_; }

protected:
    void doLoadRequest(const UrlRequest& request) override;
    void doStoreCookies(std::vector<HttpCookie> cookies) override;
    void doEvaluateJavaScript(const std::string& script) override;
    // Runs (is recorded as run) at once when `document` is shown, else is refused; `ran` is told in
    // a task.
    void doEvaluateJavaScriptInDocument(const std::string& script, const std::string& document,
                                        std::function<void(bool)> ran) override;
    // Named from the first commit on.
    std::optional<PageDocument> doMainFrameDocument() const override;
    void doReload() override;
    void doGoBack() override;
    std::string doUrl() const override { return url_; }
    void doRemoveScriptMessageHandler(const std::string& name) override { removedHandlers_.push_back(name); }

private:
    void post(std::function<void(HeadlessWebView&)> step);
    Navigation* findNavigation(std::uint64_t id);
    Navigation& requireCurrent(const char* what);
    std::uint64_t startNavigation(const UrlRequest& request, const FrameInfo& targetFrame,
                                  Navigation::Kind kind = Navigation::Kind::Load, bool frameNamed = true);
    void askActionPolicy(std::uint64_t id);
    void actionDecided(std::uint64_t id, NavigationPolicy policy);
    void askResponsePolicy(std::uint64_t id, long status);
    void responseDecided(std::uint64_t id, NavigationPolicy policy);
    void finish(std::uint64_t id);
    std::size_t openDialog(Dialog dialog);
    void presentDialog(std::size_t index);

    HeadlessRunLoop& runLoop_;
    std::weak_ptr<void> runLoopAlive_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::vector<UserScript> userScripts_;
    std::vector<std::string> removedHandlers_;
    bool ownProcessPool_ = true;

    std::vector<UrlRequest> loads_;
    std::vector<HttpCookie> storedCookies_;
    std::vector<std::string> scripts_;
    std::vector<std::string> refusedScripts_;
    int reloads_ = 0;
    int backs_ = 0;

    std::string url_;             // the committed main-frame document
    std::uint64_t document_ = 0;  // counts main-frame commits: names the document shown
    bool holdMessages_ = false;
    std::vector<std::function<void(HeadlessWebView&)>> heldMessages_;
    std::vector<UrlRequest> history_;  // committed main-frame requests, oldest first
    std::vector<Navigation> navigations_;
    std::optional<std::uint64_t> current_;
    std::uint64_t nextNavigationId_ = 1;
    std::vector<Dialog> dialogs_;
};

}  // namespace platform::headless
