// The page's script bridge, made here in the web process, where the posting document is known.
// The main frame's document gets window.webkit.messageHandlers.<name>.postMessage(body); each
// postMessage is a native function bound to that document, which sends the body to the client
// together with the document's address and a token that names the document. A new main-frame
// document announces its token before it can post, so the client can tell a message of a
// document that is gone from one of the document shown. The page cannot reach the token nor
// change what a function reports. Frames other than the main one get no bridge at all: a
// same-origin frame can still call the main frame's functions, and posts as the main frame.
#include <algorithm>
#include <map>
#include <vector>

#include "bridge_messages.h"
#include "extension_parts.h"

namespace vorn_extension {

namespace {

struct Bridge {
    WebKitWebProcessExtension* extension;
    std::vector<std::string> names;              // the handlers the client still listens to
    std::map<guint64, JSCValue*> shownHandlers;  // by page: the handlers of its main-frame document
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
    gchar* token = g_uuid_string_random();
    const gchar* uri = webkit_frame_get_uri(frame);
    const std::string url = uri ? uri : "";
    sendToView(pageId, *bridge, vorn_bridge::kDocumentMessage, g_variant_new("(ss)", token, url.c_str()));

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
    JSCValue*& shown = bridge->shownHandlers[pageId];
    if (shown) g_object_unref(shown);
    shown = JSC_VALUE(g_object_ref(handlers));
    JSCValue* space = jsc_value_new_object(context, nullptr, nullptr);
    jsc_value_object_define_property_data(space, "messageHandlers", JSC_VALUE_PROPERTY_ENUMERABLE, handlers);
    JSCValue* global = jsc_context_get_global_object(context);
    jsc_value_object_define_property_data(global, "webkit", JSC_VALUE_PROPERTY_ENUMERABLE, space);
    g_object_unref(global);
    g_object_unref(space);
    g_object_unref(handlers);
    g_object_unref(context);
    g_free(token);
}

gboolean onMessageFromView(WebKitWebPage* page, WebKitUserMessage* message, gpointer data) {
    if (g_strcmp0(webkit_user_message_get_name(message), vorn_bridge::kRemoveHandlerMessage) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)) return TRUE;
    const std::string name = g_variant_get_string(parameters, nullptr);
    auto* bridge = static_cast<Bridge*>(data);
    std::erase(bridge->names, name);
    // The document shown loses it now; later documents never get it.
    auto shown = bridge->shownHandlers.find(webkit_web_page_get_id(page));
    if (shown != bridge->shownHandlers.end()) jsc_value_object_delete_property(shown->second, name.c_str());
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
