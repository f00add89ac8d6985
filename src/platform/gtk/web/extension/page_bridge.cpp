// The page's script bridge, made here in the web process, where the posting document is known.
// The main frame's document gets window.webkit.messageHandlers.<name>.postMessage(body); each
// postMessage is a native function bound to that document, which sends the body to the client
// together with the document's address and a token that names the document. A main-frame
// document announces its token before it can post, when it is made and again when the
// back/forward cache brings it back, so the client can tell a message of a document that is gone
// from one of the document shown; a script the client means for one document runs only while
// that document is shown. The page cannot reach the token nor change what a function reports.
// Frames other than the main one get no bridge at all: a same-origin frame can still call the
// main frame's functions, and posts as the main frame.
#include <algorithm>
#include <map>
#include <vector>

#include "bridge_messages.h"
#include "extension_parts.h"

namespace vorn_extension {

namespace {

// A page's main-frame document shown now. Held only while shown: the document's own objects hold
// nothing of it (a value of the document would keep the whole document alive).
struct Shown {
    std::string token;
    JSCContext* context = nullptr;  // held
    JSCValue* handlers = nullptr;   // held
};

struct Bridge {
    WebKitWebProcessExtension* extension;
    std::vector<std::string> names;  // the handlers the client still listens to
    std::map<guint64, Shown> shown;  // by page
};

// What a main-frame document's "pageshow" listener announces when the document comes back.
struct ShownDocument {
    Bridge* bridge;
    guint64 pageId;
    std::string token;
};

// What one postMessage function reports: fixed when its document was made.
struct Poster {
    Bridge* bridge;
    guint64 pageId;
    std::string name;
    std::string token;
    std::string url;
};

void sendToView(guint64 pageId, Bridge& bridge, const char* name, GVariant* parameters) {
    WebKitWebPage* page = webkit_web_process_extension_get_page(bridge.extension, pageId);
    if (!page) {
        g_variant_unref(g_variant_ref_sink(parameters));
        return;
    }
    webkit_web_page_send_message_to_view(page, webkit_user_message_new(name, parameters), nullptr, nullptr, nullptr);
}

void postFromPage(GPtrArray* arguments, gpointer data) {
    const auto* poster = static_cast<const Poster*>(data);
    JSCValue* body = arguments->len > 0 ? static_cast<JSCValue*>(g_ptr_array_index(arguments, 0)) : nullptr;
    gchar* json = body && !jsc_value_is_undefined(body) ? jsc_value_to_json(body, 0) : nullptr;
    if (body) jsc_context_clear_exception(jsc_value_get_context(body));  // a cyclic body posts as null
    sendToView(
        poster->pageId, *poster->bridge, vorn_bridge::kPostMessage,
        g_variant_new("(ssss)", poster->name.c_str(), poster->token.c_str(), poster->url.c_str(), json ? json : ""));
    g_free(json);
}

// The document with this token, its context and its handlers is the page's main-frame document
// from now on.
void showDocument(Bridge& bridge, guint64 pageId, const std::string& token, JSCContext* context, JSCValue* handlers,
                  const char* url) {
    Shown& shown = bridge.shown[pageId];
    g_object_ref(context);
    g_object_ref(handlers);
    if (shown.context) g_object_unref(shown.context);
    if (shown.handlers) g_object_unref(shown.handlers);
    shown = Shown{token, context, handlers};
    sendToView(pageId, bridge, vorn_bridge::kDocumentMessage, g_variant_new("(ss)", token.c_str(), url ? url : ""));
}

// The handlers object of the document whose context this is: window.webkit.messageHandlers, which
// the page can neither replace nor redefine. Null when it is not there.
JSCValue* handlersOf(JSCContext* context) {
    JSCValue* global = jsc_context_get_global_object(context);
    JSCValue* space = jsc_value_object_get_property(global, "webkit");
    JSCValue* handlers = jsc_value_is_object(space) ? jsc_value_object_get_property(space, "messageHandlers") : nullptr;
    g_object_unref(space);
    g_object_unref(global);
    if (handlers && jsc_value_is_object(handlers)) return handlers;
    if (handlers) g_object_unref(handlers);
    return nullptr;
}

// The back/forward cache brought the document back (no new window object is made for it): it
// announces itself again, without the handlers the client removed while it was away.
void onPageShow(JSCValue* event, gpointer data) {
    const auto* document = static_cast<const ShownDocument*>(data);
    JSCValue* persisted = jsc_value_object_get_property(event, "persisted");
    const bool restored = jsc_value_is_boolean(persisted) && jsc_value_to_boolean(persisted);
    g_object_unref(persisted);
    if (!restored) return;
    Bridge& bridge = *document->bridge;
    WebKitWebPage* page = webkit_web_process_extension_get_page(bridge.extension, document->pageId);
    JSCContext* context = jsc_value_get_context(event);
    JSCValue* handlers = handlersOf(context);
    if (!page || !handlers) {
        if (handlers) g_object_unref(handlers);
        return;
    }
    if (gchar** names = jsc_value_object_enumerate_properties(handlers)) {
        for (gchar** name = names; *name; ++name)
            if (std::ranges::find(bridge.names, *name) == bridge.names.end())
                jsc_value_object_delete_property(handlers, *name);
        g_strfreev(names);
    }
    showDocument(bridge, document->pageId, document->token, context, handlers, webkit_web_page_get_uri(page));
    g_object_unref(handlers);
}

// Listens first, in the capture phase, before any script of the page can add a listener.
void listenForRestore(JSCContext* context, JSCValue* global, ShownDocument* document) {
    JSCValue* listener = jsc_value_new_function(
        context, "pageshow", G_CALLBACK(onPageShow), document,
        [](gpointer data) { delete static_cast<ShownDocument*>(data); }, G_TYPE_NONE, 1, JSC_TYPE_VALUE);
    JSCValue* result = jsc_value_object_invoke_method(global, "addEventListener", G_TYPE_STRING, "pageshow",
                                                      JSC_TYPE_VALUE, listener, G_TYPE_BOOLEAN, TRUE, G_TYPE_NONE);
    if (result) g_object_unref(result);
    g_object_unref(listener);
    jsc_context_clear_exception(context);
}

JSCValue* handlerObject(JSCContext* context, Poster* poster) {
    JSCValue* post = jsc_value_new_function_variadic(
        context, "postMessage", G_CALLBACK(postFromPage), poster,
        [](gpointer data) { delete static_cast<Poster*>(data); }, G_TYPE_NONE);
    JSCValue* handler = jsc_value_new_object(context, nullptr, nullptr);
    jsc_value_object_define_property_data(handler, "postMessage", JSC_VALUE_PROPERTY_ENUMERABLE, post);
    g_object_unref(post);
    return handler;
}

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer data) {
    if (!webkit_frame_is_main_frame(frame)) return;
    auto* bridge = static_cast<Bridge*>(data);
    const guint64 pageId = webkit_web_page_get_id(page);
    gchar* randomToken = g_uuid_string_random();
    const std::string token = randomToken;
    g_free(randomToken);
    const gchar* uri = webkit_frame_get_uri(frame);
    const std::string url = uri ? uri : "";

    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* handlers = jsc_value_new_object(context, nullptr, nullptr);
    for (const std::string& name : bridge->names) {
        JSCValue* handler = handlerObject(context, new Poster{bridge, pageId, name, token, url});
        // Configurable: a handler the client removes is deleted again.
        jsc_value_object_define_property_data(
            handlers, name.c_str(),
            static_cast<JSCValuePropertyFlags>(JSC_VALUE_PROPERTY_ENUMERABLE | JSC_VALUE_PROPERTY_CONFIGURABLE),
            handler);
        g_object_unref(handler);
    }
    showDocument(*bridge, pageId, token, context, handlers, url.c_str());
    JSCValue* space = jsc_value_new_object(context, nullptr, nullptr);
    jsc_value_object_define_property_data(space, "messageHandlers", JSC_VALUE_PROPERTY_ENUMERABLE, handlers);
    JSCValue* global = jsc_context_get_global_object(context);
    jsc_value_object_define_property_data(global, "webkit", JSC_VALUE_PROPERTY_ENUMERABLE, space);
    listenForRestore(context, global, new ShownDocument{bridge, pageId, token});
    g_object_unref(global);
    g_object_unref(space);
    g_object_unref(handlers);
    g_object_unref(context);
}

// Runs a script the client meant for one document, if that document is the one shown, and
// answers whether it ran. Nothing of the page runs between the check and the run.
void runScriptInDocument(WebKitWebPage* page, WebKitUserMessage* message, const Bridge& bridge) {
    GVariant* parameters = webkit_user_message_get_parameters(message);
    bool ran = false;
    if (parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(say)"))) {
        const gchar* token = nullptr;
        GVariant* bytes = nullptr;
        g_variant_get(parameters, "(&s@ay)", &token, &bytes);
        gsize length = 0;
        const auto* script = static_cast<const char*>(g_variant_get_fixed_array(bytes, &length, 1));
        auto shown = bridge.shown.find(webkit_web_page_get_id(page));
        if (shown != bridge.shown.end() && shown->second.token == token) {
            // Held: the script may navigate, and the document go, before it returns.
            JSCContext* context = JSC_CONTEXT(g_object_ref(shown->second.context));
            if (JSCValue* result = jsc_context_evaluate(context, script, static_cast<gssize>(length)))
                g_object_unref(result);
            jsc_context_clear_exception(context);
            g_object_unref(context);
            ran = true;
        }
        g_variant_unref(bytes);
    }
    webkit_user_message_send_reply(message,
                                   webkit_user_message_new(vorn_bridge::kRunScriptMessage, g_variant_new_boolean(ran)));
}

gboolean onMessageFromView(WebKitWebPage* page, WebKitUserMessage* message, gpointer data) {
    auto* bridge = static_cast<Bridge*>(data);
    const gchar* messageName = webkit_user_message_get_name(message);
    if (g_strcmp0(messageName, vorn_bridge::kRunScriptMessage) == 0) {
        runScriptInDocument(page, message, *bridge);
        return TRUE;
    }
    if (g_strcmp0(messageName, vorn_bridge::kRemoveHandlerMessage) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)) return TRUE;
    const std::string name = g_variant_get_string(parameters, nullptr);
    std::erase(bridge->names, name);
    // The document shown loses it now; later documents never get it.
    auto shown = bridge->shown.find(webkit_web_page_get_id(page));
    if (shown != bridge->shown.end() && shown->second.handlers)
        jsc_value_object_delete_property(shown->second.handlers, name.c_str());
    return TRUE;
}

void onPageCreated(WebKitWebProcessExtension*, WebKitWebPage* page, gpointer data) {
    g_signal_connect(page, "user-message-received", G_CALLBACK(onMessageFromView), data);
}

}  // namespace

void installPageBridge(WebKitWebProcessExtension* extension, std::vector<std::string> handlerNames) {
    // Lives as long as the web process: an extension is never unloaded.
    auto* bridge = new Bridge{extension, std::move(handlerNames)};
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(onWindowObjectCleared),
                     bridge);
    g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreated), bridge);
}

}  // namespace vorn_extension
