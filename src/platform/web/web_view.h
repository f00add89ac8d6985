#pragma once
// The web view that hosts the game page, with its script bridge and delegates. The headless backend
// lets a test play the page; the desktop backend runs WebKitGTK.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/http_transport.h"
#include "platform/views/view.h"

namespace platform {

struct UrlRequest {
    std::string url;
    HeaderList headers;  // e.g. "Cookie"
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
};

struct NavigationAction {
    UrlRequest request;
    FrameInfo targetFrame;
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

// Every decision handler must be called exactly once.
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
    virtual void webContentProcessDidTerminate(WebView&) {}
};

// The page waits while a dialog is open; each completion must be called exactly once.
class UiDelegate {
public:
    virtual ~UiDelegate() = default;
    virtual void runJavaScriptAlert(WebView&, const std::string& /*message*/, const FrameInfo&,
                                    std::function<void()> done) { done(); }
    virtual void runJavaScriptConfirm(WebView&, const std::string& /*message*/, const FrameInfo&,
                                      std::function<void(bool)> done) { done(false); }
    virtual void runJavaScriptTextInput(WebView&, const std::string& /*prompt*/,
                                        const std::optional<std::string>& /*defaultText*/, const FrameInfo&,
                                        std::function<void(std::optional<std::string>)> done) {
        done(std::nullopt);
    }
};

struct WebViewConfiguration {
    std::vector<UserScript> userScripts;
    // Handlers by message name, in the order registered; not owned.
    std::vector<std::pair<std::string, ScriptMessageHandler*>> messageHandlers;
    bool ownProcessPool = true;
};

class WebView : public View {
public:
    using View::View;
    const char* kind() const override { return "WebView"; }

    virtual void loadRequest(const UrlRequest& request) = 0;
    // Runs script in the main frame; the outcome is not reported.
    virtual void evaluateJavaScript(const std::string& script) = 0;
    virtual void reload() = 0;
    virtual void goBack() = 0;
    virtual std::string url() const = 0;  // the current page's address; empty before the first load
    virtual void removeScriptMessageHandler(const std::string& name) = 0;
    virtual void setScrollBounces(bool bounces) = 0;

    void setNavigationDelegate(NavigationDelegate* d) { navigationDelegate_ = d; }
    void setUiDelegate(UiDelegate* d) { uiDelegate_ = d; }
    NavigationDelegate* navigationDelegate() const { return navigationDelegate_; }
    UiDelegate* uiDelegate() const { return uiDelegate_; }

    // The user agent the web view announces: the "UserAgent" value of the user defaults when the
    // web view was made (a registered default counts), else the engine's own.
    const std::string& userAgent() const { return userAgent_; }

protected:
    std::string userAgent_;

private:
    NavigationDelegate* navigationDelegate_ = nullptr;
    UiDelegate* uiDelegate_ = nullptr;
};

}  // namespace platform
