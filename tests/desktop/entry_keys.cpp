/*
 * Drives a GTK editable without a keyboard by walking its event controllers. runBinding looks
 * through shortcut controllers for a shortcut whose trigger matches the key and activates its
 * action on the widget. commitTyped finds a key controller with an input method context and emits
 * "commit" on it, so the entry treats the text as typed. Both stop at the first controller that
 * handles the request.
 */
#include "entry_keys.h"

namespace desktoptest {

namespace {

// A keyval trigger matches only the exact keyval and modifier set, so shift+Left never runs the
// plain Left binding. An alternative trigger matches if either branch does, and any other kind of
// trigger never matches.
bool triggeredBy(GtkShortcutTrigger* trigger, const EntryKey& key) {
    if (GTK_IS_KEYVAL_TRIGGER(trigger))
        return gtk_keyval_trigger_get_keyval(GTK_KEYVAL_TRIGGER(trigger)) == key.keyval &&
               gtk_keyval_trigger_get_modifiers(GTK_KEYVAL_TRIGGER(trigger)) == key.modifiers;
    if (GTK_IS_ALTERNATIVE_TRIGGER(trigger))
        return triggeredBy(gtk_alternative_trigger_get_first(GTK_ALTERNATIVE_TRIGGER(trigger)), key) ||
               triggeredBy(gtk_alternative_trigger_get_second(GTK_ALTERNATIVE_TRIGGER(trigger)), key);
    return false;
}

// Calls `visit` with each of the widget's event controllers until it answers true.
template <class Visit>
bool anyController(GtkWidget* widget, Visit visit) {
    // The list model and each item it hands out are owned references, released below.
    GListModel* controllers = gtk_widget_observe_controllers(widget);
    bool done = false;
    for (guint i = 0, n = g_list_model_get_n_items(controllers); i < n && !done; ++i) {
        auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
        done = visit(controller);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    return done;
}

}  // namespace

// Activates the first matching shortcut whose action reports success, with the shortcut's own
// arguments. It returns false when no shortcut controller has one.
bool runBinding(GtkEditable* entry, const EntryKey& key) {
    GtkWidget* widget = GTK_WIDGET(entry);
    return anyController(widget, [&](GtkEventController* controller) {
        if (!GTK_IS_SHORTCUT_CONTROLLER(controller)) return false;
        GListModel* shortcuts = G_LIST_MODEL(controller);
        bool ran = false;
        for (guint i = 0, n = g_list_model_get_n_items(shortcuts); i < n && !ran; ++i) {
            auto* shortcut = static_cast<GtkShortcut*>(g_list_model_get_item(shortcuts, i));
            if (triggeredBy(gtk_shortcut_get_trigger(shortcut), key))
                ran = gtk_shortcut_action_activate(gtk_shortcut_get_action(shortcut), GTK_SHORTCUT_ACTION_EXCLUSIVE,
                                                   widget, gtk_shortcut_get_arguments(shortcut));
            g_object_unref(shortcut);
        }
        return ran;
    });
}

// Uses the first key controller that has an input method; an entry with none gives false.
bool commitTyped(GtkEditable* entry, const char* text) {
    return anyController(GTK_WIDGET(entry), [&](GtkEventController* controller) {
        if (!GTK_IS_EVENT_CONTROLLER_KEY(controller)) return false;
        GtkIMContext* method = gtk_event_controller_key_get_im_context(GTK_EVENT_CONTROLLER_KEY(controller));
        if (!method) return false;
        g_signal_emit_by_name(method, "commit", text);
        return true;
    });
}

}  // namespace desktoptest
