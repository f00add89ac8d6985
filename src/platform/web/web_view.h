#pragma once
// The web view that hosts the game page, with its script bridge and delegates. The headless backend
// lets a test play the page; the desktop backend runs WebKitGTK.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/http_cookie.h"
#include "platform/net/http_transport.h"
#include "platform/views/view.h"
#include "platform/web/exactly_once.h"

namespace platform {

struct UrlRequest {
    std::string url;
    // e.g. "Cookie": sent as given where the engine sends a load's Cookie header (the headless
    // backend, as the phone's). The desktop engine builds that header from its cookie store and
    // drops a given one; what it is to send goes into the store first (WebView::storeCookies).
    HeaderList headers;
};

struct FrameInfo {
    bool mainFrame = true;
    std::string url;     // address of the frame's document
    std::string origin;  // "scheme://host[:port]" of that document
};

struct ScriptMessage {
    std::string name;
    nlohmann::json body;  // what the page posted, as JSON (null for undefined)
    FrameInfo frame;      // the sending frame and its document, as recorded when the page posted
    // The posting document is still the main frame's document now that the message is handled.
    // False when the main frame has committed another document meanwhile: a message posted by a
    // page that is gone (and may have belonged to another site) must not act on the page shown now.
    bool documentCurrent = true;
    // Names the posting document (as PageDocument::id does): a script meant for the page that asked
    // runs there or nowhere (WebView::evaluateJavaScriptInDocument).
    std::string document;
};

// A document the main frame shows: the name its backend gives it, and its address.
struct PageDocument {
    std::string id;
    std::string url;
};

struct NavigationAction {
    UrlRequest request;
    FrameInfo targetFrame;
    // False where the engine does not say which frame navigates (the desktop engine): targetFrame
    // is then only a guess. A navigation of the main frame shows itself later, when it reaches an
    // address (NavigationDelegate::didReachMainFrameAddress).
    bool targetFrameKnown = true;
};

struct NavigationResponse {
    std::string url;
    long status = 0;
    bool forMainFrame = true;
};

enum class NavigationPolicy { Allow, Cancel };

struct UserScript {
    enum class Injection { AtDocumentStart, AtDocumentEnd };
    std::string source;
    Injection injection = Injection::AtDocumentEnd;
    bool forMainFrameOnly = false;
};

class WebView;

class ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceiveScriptMessage(WebView& webView, const ScriptMessage& message) = 0;
};

// Every decision handler must be called exactly once (WebView tells what happens when it is not).
class NavigationDelegate {
public:
    virtual ~NavigationDelegate() = default;
    virtual void decidePolicyForNavigationAction(WebView&, const NavigationAction&,
                                                 std::function<void(NavigationPolicy)> decide) {
        decide(NavigationPolicy::Allow);
    }
    virtual void decidePolicyForNavigationResponse(WebView&, const NavigationResponse&,
                                                   std::function<void(NavigationPolicy)> decide) {
        decide(NavigationPolicy::Allow);
    }
    virtual void didStartProvisionalNavigation(WebView&) {}
    virtual void didCommitNavigation(WebView&) {}
    virtual void didFinishNavigation(WebView&) {}
    virtual void didFailProvisionalNavigation(WebView&, const std::string& /*error*/) {}
    virtual void didReceiveServerRedirect(WebView&) {}
    // The main frame's provisional navigation is at `url`: a server redirect took it there, its
    // response came from there, or it failed there. Told just before the redirect, the response
    // policy question or the failure; sub-frames never tell it.
    virtual void didReachMainFrameAddress(WebView&, const std::string& /*url*/) {}
    virtual void webContentProcessDidTerminate(WebView&) {}
};

// The page waits while a dialog is open; each completion must be called exactly once (as above).
class UiDelegate {
public:
    virtual ~UiDelegate() = default;
    virtual void runJavaScriptAlert(WebView&, const std::string& /*message*/, const FrameInfo&,
                                    std::function<void()> done) {
        done();
    }
    virtual void runJavaScriptConfirm(WebView&, const std::string& /*message*/, const FrameInfo&,
                                      std::function<void(bool)> done) {
        done(false);
    }
    virtual void runJavaScriptTextInput(WebView&, const std::string& /*prompt*/,
                                        const std::optional<std::string>& /*defaultText*/, const FrameInfo&,
                                        std::function<void(std::optional<std::string>)> done) {
        done(std::nullopt);
    }
};

struct WebViewConfiguration {
    std::vector<UserScript> userScripts;
    // Handlers by message name, in the order registered; not owned. Null handlers are left out.
    std::vector<std::pair<std::string, ScriptMessageHandler*>> messageHandlers;
    bool ownProcessPool = true;
};

// The contract every backend keeps lives here, once: the application's calls reach the backend
// through the protected do* hooks, and what the engine reports reaches the delegates through the
// protected calls below, which keep the delegates' side of it:
// - a policy question is answered Allow without a navigation delegate; a dialog gets the engine's
//   own answer (none, false, null) without a UI delegate;
// - each completion handed to a delegate reaches the engine exactly once (exactly_once.h): a
//   second call is ignored, a dropped one answers Cancel or the dialog's default answer, and both
//   are noted in contractViolations();
// - a main-frame navigation is told start -> (redirects) -> commit -> finish; a failure is told
//   only while it is provisional, and a failed navigation never finishes; the addresses it reaches
//   on the way are told only while it is provisional.
class WebView : public View {
public:
    // `userAgent`: what the backend announces (see userAgent()).
    WebView(Rect frame, const WebViewConfiguration& configuration, std::string userAgent);
    const char* kind() const override { return "WebView"; }

    void loadRequest(const UrlRequest& request) { doLoadRequest(request); }
    // Writes `cookies` into the web view's cookie store through the engine, not through a page
    // script: no document sees the call, each replaces what its slot (name, domain, path) holds, and
    // one without an expiry ends with the process. Scripts handed to the page before run first, and
    // loads, reloads and back navigations asked for after, or asked before and not started yet,
    // start only once the cookies are in. In the order given, so a request carries them in that
    // order where nothing else reorders them.
    void storeCookies(std::vector<HttpCookie> cookies) { doStoreCookies(std::move(cookies)); }
    // Runs script in the main frame, whatever document it shows; the outcome is not reported.
    void evaluateJavaScript(const std::string& script) { doEvaluateJavaScript(script); }
    // Runs script in the main frame only while it still shows `document` when the script gets there,
    // and tells `ran` (in a later run-loop turn) whether it did: a script meant for one page never
    // runs in the page that replaced it.
    void evaluateJavaScriptInDocument(const std::string& script, const std::string& document,
                                      std::function<void(bool ran)> ran) {
        doEvaluateJavaScriptInDocument(script, document, std::move(ran));
    }
    // The main frame's document as the page last named it; nullopt before that (before the first
    // load, and on the desktop from a commit until the new document has named itself).
    std::optional<PageDocument> mainFrameDocument() const { return doMainFrameDocument(); }
    void reload() { doReload(); }
    void goBack() { doGoBack(); }
    std::string url() const { return doUrl(); }  // the current page's address; empty before the first load
    // The page's handler of that name goes; its messages still on their way go nowhere. A name not
    // registered is ignored.
    void removeScriptMessageHandler(const std::string& name);
    std::vector<std::string> messageHandlerNames() const;  // registered now, in order
    // Kept for the application to read back; the desktop scrolls without bouncing either way.
    void setScrollBounces(bool bounces) { scrollBounces_ = bounces; }
    bool scrollBounces() const { return scrollBounces_; }

    void setNavigationDelegate(NavigationDelegate* d) { navigationDelegate_ = d; }
    void setUiDelegate(UiDelegate* d) { uiDelegate_ = d; }
    NavigationDelegate* navigationDelegate() const { return navigationDelegate_; }
    UiDelegate* uiDelegate() const { return uiDelegate_; }

    // The user agent the web view announces: the "UserAgent" value of the user defaults when the
    // web view was made (a registered default counts), else the engine's own.
    const std::string& userAgent() const { return userAgent_; }

    // Completions the delegates broke ("called twice: ...", "never called: ..."), in order; empty
    // while every one was called exactly once or is still held.
    const std::vector<std::string>& contractViolations() const { return violations_->all(); }

protected:
    // ---- the backend: what the application asks --------------------------------------------------

    virtual void doLoadRequest(const UrlRequest& request) = 0;
    virtual void doStoreCookies(std::vector<HttpCookie> cookies) = 0;
    virtual void doEvaluateJavaScript(const std::string& script) = 0;
    virtual void doEvaluateJavaScriptInDocument(const std::string& script, const std::string& document,
                                                std::function<void(bool)> ran) = 0;
    virtual std::optional<PageDocument> doMainFrameDocument() const = 0;
    virtual void doReload() = 0;
    virtual void doGoBack() = 0;
    virtual std::string doUrl() const = 0;
    // Only for a name that was registered; it is no longer among messageHandlerNames().
    virtual void doRemoveScriptMessageHandler(const std::string& name) = 0;

    // ---- the backend's engine reports; the delegates hear it under the contract ------------------

    // The answer a page dialog gets: `confirmed` for a confirm, `text` for a prompt (nullopt is
    // null). `dropped`: the delegate let go of its completion, so this is the default answer.
    struct DialogAnswer {
        bool confirmed = false;
        std::optional<std::string> text;
        bool dropped = false;
    };

    void decideNavigationAction(const NavigationAction& action, std::function<void(NavigationPolicy)> answer);
    void decideNavigationResponse(const NavigationResponse& response, std::function<void(NavigationPolicy)> answer);
    void navigationStarted();
    // The main frame's navigation reached `url` (before the redirect, response or failure it goes
    // with); told only while the navigation is provisional.
    void navigationReached(const std::string& url);
    void navigationRedirected();
    void navigationCommitted();
    void navigationFinished();
    void navigationFailed(const std::string& error);
    void contentProcessTerminated();
    void presentAlert(const std::string& message, const FrameInfo& frame,
                      std::function<void(const DialogAnswer&)> answer);
    void presentConfirm(const std::string& message, const FrameInfo& frame,
                        std::function<void(const DialogAnswer&)> answer);
    void presentPrompt(const std::string& prompt, const std::optional<std::string>& defaultText, const FrameInfo& frame,
                       std::function<void(const DialogAnswer&)> answer);
    bool hasScriptMessageHandler(const std::string& name) const;
    // To the handler registered under the message's name; nowhere when there is none (any more).
    void deliverScriptMessage(const ScriptMessage& message);

private:
    enum class MainFrameLoad { None, Provisional, Committed };

    // The handler registered under `name`; null when there is none.
    ScriptMessageHandler* messageHandler(const std::string& name) const;

    std::string userAgent_;
    std::vector<std::pair<std::string, ScriptMessageHandler*>> messageHandlers_;
    bool scrollBounces_ = true;
    NavigationDelegate* navigationDelegate_ = nullptr;
    UiDelegate* uiDelegate_ = nullptr;
    UiDelegate engineDialogs_;  // the engine's own answers, when nobody presents dialogs
    MainFrameLoad load_ = MainFrameLoad::None;
    // Shared with the completions handed out: they may outlive the view.
    std::shared_ptr<CompletionViolations> violations_ = std::make_shared<CompletionViolations>();
    // Name the completions in the violations.
    unsigned actionQuestions_ = 0;
    unsigned responseQuestions_ = 0;
    unsigned dialogs_ = 0;
};

}  // namespace platform
