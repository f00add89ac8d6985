#pragma once
// The WebKit side of GtkWebView, shared by its source files (construction and loading, navigation
// signals, page dialogs, script messages). Only this backend sees it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <webkit/webkit.h>

#include "platform/gtk/web/cookie_write_queue.h"
#include "platform/gtk/web/gtk_web_view.h"
#include "platform/gtk/web/scripts_in_flight.h"

namespace platform::gtk {

struct OpenScriptDialog;

// "scheme://host[:port]" of an address; empty when it has none (about:blank, data:).
std::string originOf(const std::string& url);

struct GtkWebView::Engine {
    Engine(GtkWebView& owner, DesktopWebOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // gtk_web_view.cpp
    void loadNow(const std::string& url, const HeaderList& headers);
    // A script handed to the page (scripts.started()) has finished; a cookie write waiting for it hears so.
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
    // gtk_web_view_refusals.cpp
    void refuseDownloadsMenusAndFullscreen();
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
    ScriptsInFlight scripts;  // handed to the page, not finished yet
    // Cookie writes and the navigations after them (made once the session is).
    std::unique_ptr<CookieWriteQueue> writes;
    // What a callback of the engine holds: the engine while it lives, null after.
    std::shared_ptr<Engine*> self = std::make_shared<Engine*>(this);
    std::shared_ptr<OpenScriptDialog> openDialog;  // the page's dialog waiting for its answer

    // Navigation state of the main frame.
    bool committed = false;     // the current navigation got past its provisional stage
    bool processEnded = false;  // the page's web process ended and no document committed since
    std::string documentUrl;    // address of the document last committed
    // The extension's token of that document, once it announced itself; empty from the commit
    // until then. A message carrying another token was posted by a document no longer shown.
    std::string documentToken;
};

}  // namespace platform::gtk
