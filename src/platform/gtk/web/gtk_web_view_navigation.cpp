// Navigation signals of the engine, told to the navigation delegate the way the phone tells them:
// policy questions answered exactly once, "finished" only for navigations that did not fail, and a
// failure reported only while the navigation is still provisional.
#include <tuple>

#include "platform/gtk/web/gtk_web_view_engine.h"
#include "platform/gtk/web/once_answer.h"

namespace platform::gtk {

namespace {

using Engine = GtkWebView::Engine;

std::function<void(NavigationPolicy)> answerFor(WebKitPolicyDecision* decision) {
    g_object_ref(decision);
    return answerOnce<NavigationPolicy>(
        [decision](NavigationPolicy policy) {
            if (policy == NavigationPolicy::Allow)
                webkit_policy_decision_use(decision);
            else
                webkit_policy_decision_ignore(decision);
            g_object_unref(decision);
        },
        std::tuple{NavigationPolicy::Cancel});
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    NavigationDelegate* delegate = engine->owner.navigationDelegate();
    auto decide = answerFor(decision);
    if (!delegate) {
        decide(NavigationPolicy::Allow);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* uriResponse = webkit_response_policy_decision_get_response(response);
        NavigationResponse navigation;
        const gchar* uri = webkit_uri_response_get_uri(uriResponse);
        navigation.url = uri ? uri : "";
        navigation.status = static_cast<long>(webkit_uri_response_get_status_code(uriResponse));
        navigation.forMainFrame = webkit_response_policy_decision_is_main_frame_main_resource(response);
        delegate->decidePolicyForNavigationResponse(engine->owner, navigation, std::move(decide));
        return TRUE;
    }
    // Navigation and new-window actions. The engine names no frame: a navigation is taken as the
    // main frame's, a new window as having no frame of this view.
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    NavigationAction navigation;
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    navigation.request.url = uri ? uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        navigation.targetFrame.mainFrame = false;
    else
        navigation.targetFrame = engine->mainFrame();
    delegate->decidePolicyForNavigationAction(engine->owner, navigation, std::move(decide));
    return TRUE;
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    NavigationDelegate* delegate = engine->owner.navigationDelegate();
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        engine->committed = false;
        engine->failed = false;
        if (delegate) delegate->didStartProvisionalNavigation(engine->owner);
        break;
    case WEBKIT_LOAD_REDIRECTED:
        if (delegate) delegate->didReceiveServerRedirect(engine->owner);
        break;
    case WEBKIT_LOAD_COMMITTED: {
        engine->committed = true;
        const gchar* uri = webkit_web_view_get_uri(view);
        engine->documentUrl = uri ? uri : "";
        engine->documentToken.clear();  // messages still on their way are the old document's
        if (delegate) delegate->didCommitNavigation(engine->owner);
        break;
    }
    case WEBKIT_LOAD_FINISHED:
        if (!engine->failed && delegate) delegate->didFinishNavigation(engine->owner);
        break;
    }
}

// Same-document changes (fragment, history API) keep the document but change its address. The
// address also changes when a new navigation starts, long before that document commits: only an
// address of the same origin is taken, so a message is never credited to a page not yet shown.
void onUriChanged(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    const gchar* uri = webkit_web_view_get_uri(view);
    if (!engine->committed || !uri) return;
    std::string origin = originOf(engine->documentUrl);
    if (!origin.empty() && origin == originOf(uri)) engine->documentUrl = uri;
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    engine->failed = true;
    NavigationDelegate* delegate = engine->owner.navigationDelegate();
    if (!engine->committed && delegate) delegate->didFailProvisionalNavigation(engine->owner, error->message);
    return TRUE;  // no error page: the phone's web view shows none either
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    if (NavigationDelegate* delegate = engine->owner.navigationDelegate())
        delegate->webContentProcessDidTerminate(engine->owner);
}

}  // namespace

void Engine::connectNavigationSignals() {
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view, "notify::uri", G_CALLBACK(onUriChanged), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
}

}  // namespace platform::gtk
