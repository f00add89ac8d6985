// Script messages: window.webkit.messageHandlers.<name>.postMessage(body) in the page. The
// web-process extension makes those handlers and reports each message with the document that
// posted it (extension/page_bridge.cpp); here a message is credited to that document, and
// marked stale when the main frame has committed another document since; a script meant for one
// document goes to the extension, which runs it only while that document is shown.
#include <algorithm>

#include "platform/gtk/web/extension/bridge_messages.h"
#include "platform/gtk/web/gtk_web_view_engine.h"

namespace platform::gtk {

using Engine = GtkWebView::Engine;

namespace {

// The body as JSON; "" (undefined, or a value JSON cannot hold) and anything unreadable are null.
nlohmann::json bodyOf(const gchar* json) {
    if (!json || !*json) return nullptr;
    nlohmann::json body = nlohmann::json::parse(json, nullptr, false);
    return body.is_discarded() ? nlohmann::json() : body;
}

void onDocumentAnnounced(Engine& engine, GVariant* parameters) {
    const gchar* token = nullptr;
    const gchar* url = nullptr;
    g_variant_get(parameters, "(&s&s)", &token, &url);
    // Only the document the main frame committed: an announcement of a page still going away in
    // another web process names another origin.
    const std::string origin = originOf(url);
    if (engine.committed && !origin.empty() && origin == originOf(engine.documentUrl)) engine.documentToken = token;
}

gboolean onUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
    auto& engine = *static_cast<Engine*>(data);
    const gchar* name = webkit_user_message_get_name(message);
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (g_strcmp0(name, vorn_bridge::kDocumentMessage) == 0) {
        if (parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)")))
            onDocumentAnnounced(engine, parameters);
        return TRUE;
    }
    if (g_strcmp0(name, vorn_bridge::kPostMessage) == 0) {
        if (parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssss)"))) engine.deliverPosted(parameters);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void Engine::deliverPosted(GVariant* parameters) {
    const gchar* name = nullptr;
    const gchar* token = nullptr;
    const gchar* url = nullptr;
    const gchar* json = nullptr;
    g_variant_get(parameters, "(&s&s&s&s)", &name, &token, &url, &json);
    ScriptMessage message;
    message.name = name;
    message.body = bodyOf(json);
    message.frame = FrameInfo{true, url, originOf(url)};
    message.documentCurrent = !documentToken.empty() && documentToken == token;
    message.document = token;
    owner.deliverScriptMessage(message);  // removed meanwhile: goes nowhere
}

void Engine::connectMessageSignal() {
    g_signal_connect(view, "user-message-received", G_CALLBACK(onUserMessage), this);
}

void Engine::removeMessageHandler(const std::string& name) {
    webkit_web_view_send_message_to_page(
        view, webkit_user_message_new(vorn_bridge::kRemoveHandlerMessage, g_variant_new_string(name.c_str())), nullptr,
        nullptr, nullptr);
}

std::optional<PageDocument> GtkWebView::doMainFrameDocument() const {
    if (engine_->documentToken.empty()) return std::nullopt;
    return PageDocument{engine_->documentToken, engine_->documentUrl};
}

void GtkWebView::doEvaluateJavaScriptInDocument(const std::string& script, const std::string& document,
                                                std::function<void(bool)> ran) {
    // Counted among the scripts handed to the page, which a cookie write waits for.
    struct Handed {
        std::shared_ptr<Engine*> engine;
        std::uint64_t serial;
        std::function<void(bool)> ran;
    };
    auto* handed = new Handed{engine_->self, engine_->scripts.started(), std::move(ran)};
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, script.data(), script.size(), 1);
    webkit_web_view_send_message_to_page(
        engine_->view,
        webkit_user_message_new(vorn_bridge::kRunScriptMessage, g_variant_new("(s@ay)", document.c_str(), bytes)),
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Handed> handed(static_cast<Handed*>(data));
            bool didRun = false;
            GError* error = nullptr;  // no web process, or it ended before answering: not run
            if (WebKitUserMessage* reply =
                    webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(source), result, &error)) {
                GVariant* answer = webkit_user_message_get_parameters(reply);
                didRun =
                    answer && g_variant_is_of_type(answer, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(answer);
                g_object_unref(reply);
            }
            if (error) g_error_free(error);
            Engine* engine = *handed->engine;
            if (!engine) return;
            engine->scriptFinished(handed->serial);
            if (handed->ran) handed->ran(didRun);
        },
        handed);
}

}  // namespace platform::gtk
