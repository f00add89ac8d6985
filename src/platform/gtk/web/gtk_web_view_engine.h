#pragma once
// The WebKit side of GtkWebView, shared by its source files (construction and loading, navigation
// signals, page dialogs, script messages). Only this backend sees it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <webkit/webkit.h>

#include "platform/gtk/web/gtk_web_view.h"
#include "platform/gtk/web/page_load_cookies.h"
#include "platform/net/http_cookie.h"

namespace platform::gtk {

struct OpenScriptDialog;

// "scheme://host[:port]" of an address; empty when it has none (about:blank, data:).
std::string originOf(const std::string& url);

struct GtkWebView::Engine : PageLoadTarget {
    Engine(GtkWebView& owner, DesktopWebOptions options);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // gtk_web_view.cpp
    // Runs `go`, a load of the main frame, once the load before it has put the store back
    // (page_load_cookies.h).
    void whenStoreIsBack(std::function<void()> go);
    // `go` with `cookies` standing in the store for its request.
    void goWithCookies(const std::string& url, std::vector<HttpCookie> cookies, std::function<void()> go);
    void loadNow(const std::string& url, const HeaderList& headers);
    // The request of the load whose cookies stand in the store has gone out (see pendingLoad).
    void loadRequestWentOut();
    WebKitCookieManager* cookieManager() override { return webkit_network_session_get_cookie_manager(session); }
    GCancellable* loadCancellable() override { return cancellable; }
    const ScriptsInFlight& scriptsInFlight() override { return scripts; }
    // A script handed to the page (scripts.started()) has finished; a page load waiting for it hears so.
    void scriptFinished(std::uint64_t serial);
    // The main frame as the sender of a message or dialog: the document it last committed.
    FrameInfo mainFrame() const;

    // The engine's signals reach the owner's delegates through WebView, which keeps their contract;
    // the handlers are members for that.
    // gtk_web_view_navigation.cpp
    void connectNavigationSignals();
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer engine);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer engine);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer engine);
    static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer engine);
    // gtk_web_view_dialogs.cpp
    void connectDialogSignal();
    static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer engine);
    void closeOpenDialog();  // before the view goes: the engine's dialog must not outlive it
    // gtk_web_view_messages.cpp
    void connectMessageSignal();
    void deliverPosted(GVariant* parameters);
    void removeMessageHandler(const std::string& name);

    GtkWebView& owner;
    DesktopWebOptions options;
    WebKitWebContext* context = nullptr;
    WebKitNetworkSession* session = nullptr;
    WebKitUserContentManager* contentManager = nullptr;
    WebKitWebView* view = nullptr;
    GCancellable* cancellable = nullptr;
    ScriptsInFlight scripts;  // handed to the page, not finished yet
    // The last load with a Cookie header, until its cookies have left the store again.
    std::shared_ptr<PageLoadCookies> pendingLoad;
    // The last load's address and its Cookie header's cookies: a reload of that page sends them again.
    std::string cookieLoadUrl;
    std::vector<HttpCookie> cookieLoadCookies;
    // What a callback of the engine holds: the engine while it lives, null after.
    std::shared_ptr<Engine*> self = std::make_shared<Engine*>(this);
    std::shared_ptr<OpenScriptDialog> openDialog;  // the page's dialog waiting for its answer

    // Navigation state of the main frame.
    bool committed = false;   // the current navigation got past its provisional stage
    std::string documentUrl;  // address of the document last committed
    // The extension's token of that document, once it announced itself; empty from the commit
    // until then. A message carrying another token was posted by a document no longer shown.
    std::string documentToken;
};

}  // namespace platform::gtk
