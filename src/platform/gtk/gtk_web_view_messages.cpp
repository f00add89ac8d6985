// Script message handlers: window.webkit.messageHandlers.<name>.postMessage(body) in the page.
#include <algorithm>

#include "platform/gtk/gtk_web_view_engine.h"

namespace platform::gtk {

namespace {

using Engine = GtkWebView::Engine;

// The body as JSON; undefined and values JSON cannot hold become null.
nlohmann::json bodyOf(JSCValue* value) {
    // A missing or undefined value becomes null without a JSON round trip.
    if (!value || jsc_value_is_undefined(value)) return nullptr;
    // A null result is read as null; any other result is an allocated string, freed below.
    gchar* text = jsc_value_to_json(value, 0);
    if (!text) return nullptr;
    // Parsing without exceptions: text that is not valid JSON gives a discarded value, which
    // becomes null below instead of throwing.
    nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    g_free(text);
    return body.is_discarded() ? nlohmann::json() : body;
}

void onScriptMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
    // data is the MessageHandler entry connected in addMessageHandler; its address stays fixed
    // because the vector holds unique_ptrs.
    auto* entry = static_cast<Engine::MessageHandler*>(data);
    ScriptMessage message;
    message.name = entry->name;
    message.body = bodyOf(value);
    // Every message is attributed to the main frame.
    message.frame = entry->engine->mainFrame();
    entry->handler->didReceiveScriptMessage(entry->engine->owner, message);
}

}  // namespace

void Engine::addMessageHandler(const std::string& name, ScriptMessageHandler* handler) {
    // A null handler, or a name that the content manager refuses to register, adds nothing.
    if (!handler || !webkit_user_content_manager_register_script_message_handler(contentManager, name.c_str(), nullptr))
        return;
    auto entry = std::make_unique<MessageHandler>(MessageHandler{this, name, handler});
    std::string signal = "script-message-received::" + name;
    // The signal detail limits this connection to messages posted under this name.
    entry->signal = g_signal_connect(contentManager, signal.c_str(), G_CALLBACK(onScriptMessage), entry.get());
    messageHandlers.push_back(std::move(entry));
}

void Engine::removeMessageHandler(const std::string& name) {
    auto it = std::find_if(messageHandlers.begin(), messageHandlers.end(),
                           [&](const auto& entry) { return entry->name == name; });
    if (it == messageHandlers.end()) return;
    // Unregisters and disconnects before erasing, because the signal's user data points into the
    // entry that is about to be freed.
    webkit_user_content_manager_unregister_script_message_handler(contentManager, name.c_str(), nullptr);
    g_signal_handler_disconnect(contentManager, (*it)->signal);
    messageHandlers.erase(it);
}

}  // namespace platform::gtk
