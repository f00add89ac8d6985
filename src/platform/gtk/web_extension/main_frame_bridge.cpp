// The engine tells the client nothing of the frame a script message comes from, so the bridge is
// closed where it cannot be told apart: every frame but the main one (iframes, and the blank
// frames they could make to reach a fresh bridge) sees no message handlers. A same-origin frame
// can still post through the main frame's own handlers, as the main frame itself.
#include "extension_parts.h"

namespace vorn_extension {

namespace {

// "messageHandlers" is an accessor of the namespace's prototype; it is replaced before any of the
// frame's scripts runs.
constexpr const char* kCloseBridge =
    "(function(){var ns=window.webkit;if(!ns)return;"
    "var hide={get:function(){return undefined;},configurable:false};"
    "for(var o=ns;o;o=Object.getPrototypeOf(o)){"
    "var d=Object.getOwnPropertyDescriptor(o,'messageHandlers');"
    "if(d&&d.configurable)Object.defineProperty(o,'messageHandlers',hide);}})();";

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
    if (webkit_frame_is_main_frame(frame)) return;
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* result = jsc_context_evaluate(context, kCloseBridge, -1);
    g_object_unref(result);
    g_object_unref(context);
}

}  // namespace

void installMainFrameOnlyBridge() {
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(onWindowObjectCleared),
                     nullptr);
}

}  // namespace vorn_extension
