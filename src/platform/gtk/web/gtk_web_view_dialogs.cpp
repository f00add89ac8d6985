// The page's alert, confirm and prompt, handed to the UI delegate. The page waits until the
// delegate's completion runs; the engine hears exactly one answer.
//
// The engine drops its own reference to the dialog as the "script-dialog" handler returns and
// answers the page from the dialog's values then, unless the handler kept a reference; closing
// the dialog inside the handler makes that drop fail. So an answer given inside the handler only
// sets the values, and an answer given later closes the dialog.
#include <optional>
#include <tuple>

#include "platform/gtk/web/gtk_web_view_engine.h"
#include "platform/gtk/web/once_answer.h"

namespace platform::gtk {

struct OpenScriptDialog {
    WebKitScriptDialog* dialog;  // our reference, until answered
    bool insideHandler = true;
    bool answered = false;
};

namespace {

using Engine = GtkWebView::Engine;

// The answer's values are set by `apply`, only while the dialog still waits.
void answer(OpenScriptDialog& open, const std::function<void(WebKitScriptDialog*)>& apply) {
    if (open.answered) return;
    open.answered = true;
    apply(open.dialog);
    if (!open.insideHandler) webkit_script_dialog_close(open.dialog);
    webkit_script_dialog_unref(open.dialog);
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* engine = static_cast<Engine*>(data);
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);  // the phone never asks before leaving
        return TRUE;
    }
    UiDelegate* ui = engine->owner.uiDelegate();
    const gchar* text = webkit_script_dialog_get_message(dialog);
    std::string message = text ? text : "";
    FrameInfo frame = engine->mainFrame();
    auto open = std::make_shared<OpenScriptDialog>(OpenScriptDialog{webkit_script_dialog_ref(dialog)});
    engine->openDialog = open;

    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: {
        auto done = answerOnce<>([open] { answer(*open, [](WebKitScriptDialog*) {}); }, std::tuple<>{});
        if (ui) ui->runJavaScriptAlert(engine->owner, message, frame, std::move(done));
        else done();
        break;
    }
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
        auto done = answerOnce<bool>(
            [open](bool confirmed) {
                answer(*open, [confirmed](WebKitScriptDialog* d) { webkit_script_dialog_confirm_set_confirmed(d, confirmed); });
            },
            std::tuple{false});
        if (ui) ui->runJavaScriptConfirm(engine->owner, message, frame, std::move(done));
        else done(false);
        break;
    }
    case WEBKIT_SCRIPT_DIALOG_PROMPT: {
        const gchar* defaultText = webkit_script_dialog_prompt_get_default_text(dialog);
        std::optional<std::string> initial;
        if (defaultText) initial = defaultText;
        auto done = answerOnce<std::optional<std::string>>(
            [open](std::optional<std::string> reply) {
                // No text set: the page receives null.
                answer(*open, [&reply](WebKitScriptDialog* d) {
                    if (reply) webkit_script_dialog_prompt_set_text(d, reply->c_str());
                });
            },
            std::tuple{std::optional<std::string>()});
        if (ui) ui->runJavaScriptTextInput(engine->owner, message, initial, frame, std::move(done));
        else done(std::nullopt);
        break;
    }
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        break;
    }
    open->insideHandler = false;
    return TRUE;
}

}  // namespace

void Engine::connectDialogSignal() { g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), this); }

void Engine::closeOpenDialog() {
    if (!openDialog) return;
    answer(*openDialog, [](WebKitScriptDialog*) {});  // the engine's defaults: false, null
    openDialog.reset();
}

}  // namespace platform::gtk
