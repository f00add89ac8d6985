// Navigation signals of the engine, handed to WebView, which tells the navigation delegate the way
// the phone tells it (policy questions answered exactly once, "finished" only for navigations that
// did not fail, a failure only while the navigation is still provisional).
#include "platform/gtk/web/gtk_web_view_engine.h"

namespace platform::gtk {

using Engine = GtkWebView::Engine;

namespace {

// The engine's answer to a policy question; called once (WebView sees to it). The decision is
// held as long as the answer is, also when it goes unanswered with the view.
std::function<void(NavigationPolicy)> answerFor(WebKitPolicyDecision* decision) {
    std::shared_ptr<WebKitPolicyDecision> held(WEBKIT_POLICY_DECISION(g_object_ref(decision)), g_object_unref);
    return [held](NavigationPolicy policy) {
        if (policy == NavigationPolicy::Allow) webkit_policy_decision_use(held.get());
        else webkit_policy_decision_ignore(held.get());
    };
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

}  // namespace

gboolean Engine::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* uriResponse = webkit_response_policy_decision_get_response(response);
        NavigationResponse navigation;
        const gchar* uri = webkit_uri_response_get_uri(uriResponse);
        navigation.url = uri ? uri : "";
        navigation.status = static_cast<long>(webkit_uri_response_get_status_code(uriResponse));
        navigation.forMainFrame = webkit_response_policy_decision_is_main_frame_main_resource(response);
        if (navigation.forMainFrame) engine->owner.navigationReached(navigation.url);
        engine->owner.decideNavigationResponse(navigation, answerFor(decision));
        return TRUE;
    }
    // Navigation and new-window actions. The engine names no frame: a navigation is marked as of
    // an unknown frame (guessed the main frame's), a new window as having no frame of this view. A
    // main-frame navigation shows itself by the addresses it reaches (navigationReached).
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    NavigationAction navigation;
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    navigation.request.url = uri ? uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        navigation.targetFrame.mainFrame = false;
    } else {
        navigation.targetFrame = engine->mainFrame();
        navigation.targetFrameKnown = false;
    }
    engine->owner.decideNavigationAction(navigation, answerFor(decision));
    return TRUE;
}

void Engine::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        engine->committed = false;
        engine->owner.navigationStarted();
        break;
    case WEBKIT_LOAD_REDIRECTED: {
        // The view's address is the redirect's target by now.
        const gchar* uri = webkit_web_view_get_uri(view);
        engine->owner.navigationReached(uri ? uri : "");
        engine->owner.navigationRedirected();
        break;
    }
    case WEBKIT_LOAD_COMMITTED: {
        engine->committed = true;
        engine->processEnded = false;
        const gchar* uri = webkit_web_view_get_uri(view);
        engine->documentUrl = uri ? uri : "";
        engine->documentToken.clear();  // messages still on their way are the old document's
        engine->owner.navigationCommitted();
        break;
    }
    case WEBKIT_LOAD_FINISHED:
        engine->owner.navigationFinished();  // not after a failure: WebView drops it
        break;
    }
}

gboolean Engine::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    engine->owner.navigationReached(failingUri ? failingUri : "");
    engine->owner.navigationFailed(error->message);
    return TRUE;  // no error page: the phone's web view shows none either
}

void Engine::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    engine->processEnded = true;
    engine->owner.contentProcessTerminated();
}

void Engine::connectNavigationSignals() {
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view, "notify::uri", G_CALLBACK(onUriChanged), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
}

}  // namespace platform::gtk
