/*
 * Builds the frame the dialogs share: a modal, fixed-size window, transient for the parent when
 * one is given, holding a vertical box with a margin of 16 on each side. Callers fill the box and
 * present the window.
 */
#include "platform/gtk/dialogs/modal_window.h"

#include <gtk/gtk.h>

namespace platform::gtk {

namespace {

constexpr int kWindowMargin = 16;

}  // namespace

ModalWindow makeModalWindow(GtkWindow* parent, const char* title, int spacing) {
    GtkWidget* window = gtk_window_new();
    // Takes a reference that belongs to the caller and lasts until the caller's g_object_unref.
    g_object_ref_sink(window);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    if (parent) gtk_window_set_transient_for(GTK_WINDOW(window), parent);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, spacing);
    gtk_widget_set_margin_top(column, kWindowMargin);
    gtk_widget_set_margin_bottom(column, kWindowMargin);
    gtk_widget_set_margin_start(column, kWindowMargin);
    gtk_widget_set_margin_end(column, kWindowMargin);
    gtk_window_set_child(GTK_WINDOW(window), column);
    return {window, column};
}

}  // namespace platform::gtk
