// The page's alert, confirm and prompt, handed to the UI delegate through WebView. The page waits
// until the delegate's completion runs; the engine hears exactly one answer (WebView sees to it).
//
// The engine drops its own reference to the dialog as the "script-dialog" handler returns and
// answers the page from the dialog's values then, unless the handler kept a reference; closing
// the dialog inside the handler makes that drop fail. So an answer given inside the handler only
// sets the values, and an answer given later closes the dialog.
#include "platform/gtk/web/gtk_web_view_engine.h"

namespace platform::gtk {

struct OpenScriptDialog {
    WebKitScriptDialog* dialog;  // our reference, until answered
    bool insideHandler = true;
    bool answered = false;
};

using Engine = GtkWebView::Engine;

namespace {

// The answer's values are set by `apply`, only while the dialog still waits.
void answer(OpenScriptDialog& open, const std::function<void(WebKitScriptDialog*)>& apply) {
    if (open.answered) return;
    open.answered = true;
    apply(open.dialog);
    if (!open.insideHandler) webkit_script_dialog_close(open.dialog);
    webkit_script_dialog_unref(open.dialog);
}

}  // namespace

gboolean Engine::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);  // the phone never asks before leaving
        return TRUE;
    }
    const gchar* text = webkit_script_dialog_get_message(dialog);
    std::string message = text ? text : "";
    FrameInfo frame = engine->mainFrame();
    auto open = std::make_shared<OpenScriptDialog>(OpenScriptDialog{webkit_script_dialog_ref(dialog)});
    engine->openDialog = open;

    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        engine->owner.presentAlert(message, frame,
                                   [open](const DialogAnswer&) { answer(*open, [](WebKitScriptDialog*) {}); });
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        engine->owner.presentConfirm(message, frame, [open](const DialogAnswer& reply) {
            answer(*open,
                   [&reply](WebKitScriptDialog* d) { webkit_script_dialog_confirm_set_confirmed(d, reply.confirmed); });
        });
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT: {
        const gchar* defaultText = webkit_script_dialog_prompt_get_default_text(dialog);
        std::optional<std::string> initial;
        if (defaultText) initial = defaultText;
        engine->owner.presentPrompt(message, initial, frame, [open](const DialogAnswer& reply) {
            // No text set: the page receives null.
            answer(*open, [&reply](WebKitScriptDialog* d) {
                if (reply.text) webkit_script_dialog_prompt_set_text(d, reply.text->c_str());
            });
        });
        break;
    }
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        break;
    }
    open->insideHandler = false;
    return TRUE;
}

void Engine::connectDialogSignal() { g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), this); }

void Engine::closeOpenDialog() {
    if (!openDialog) return;
    answer(*openDialog, [](WebKitScriptDialog*) {});  // the engine's defaults: false, null
    openDialog.reset();
}

}  // namespace platform::gtk
