/*
 * Builds the one top-level GTK window at a fixed size, with an overlay as its child, and places
 * the web view in that overlay. GTK's close and activity changes are passed to the callbacks set
 * on the host. The host keeps its own reference to the window, so the pointer stays valid until
 * the destructor releases it.
 */
#include "platform/gtk/render/gtk_window_host.h"

#include <gtk/gtk.h>

#include "platform/gtk/web/gtk_web_view.h"

namespace platform::gtk {

GtkWindowHost::GtkWindowHost(const std::string& title, Size size) : size_(size) {
    window_ = gtk_window_new();
    // Takes a reference held by the host, released only in the destructor after the window is
    // destroyed.
    g_object_ref_sink(window_);
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), static_cast<int>(size.width), static_cast<int>(size.height));
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);  // the layout is fixed in points, as on the phone
    overlay_ = GTK_OVERLAY(gtk_overlay_new());
    gtk_window_set_child(GTK_WINDOW(window_), GTK_WIDGET(overlay_));
    // Both handlers receive `this`, so the destructor can disconnect them all at once by that data
    // pointer.
    g_signal_connect(window_, "close-request", G_CALLBACK(&GtkWindowHost::onCloseRequest), this);
    g_signal_connect(window_, "notify::is-active", G_CALLBACK(&GtkWindowHost::onIsActive), this);
}

GtkWindowHost::~GtkWindowHost() {
    // Disconnects first, so nothing emitted while the window is being destroyed reaches a host
    // that is going away.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_window_destroy(GTK_WINDOW(window_));
    g_object_unref(window_);
}

void GtkWindowHost::setWebView(GtkWebView& webView) {
    GtkWidget* widget = webView.widget();
    // The view is set to expand so it fills the overlay, and so the whole window, underneath any
    // overlay children.
    gtk_widget_set_hexpand(widget, TRUE);
    gtk_widget_set_vexpand(widget, TRUE);
    gtk_overlay_set_child(overlay_, widget);
}

void GtkWindowHost::present() { gtk_window_present(GTK_WINDOW(window_)); }

int GtkWindowHost::onCloseRequest(GtkWidget*, void* data) {
    auto* self = static_cast<GtkWindowHost*>(data);
    // The callback is optional; GTK's close goes ahead either way.
    if (self->closed_) self->closed_();
    return FALSE;  // let GTK close the window
}

void GtkWindowHost::onIsActive(GtkWidget* window, void*, void* data) {
    auto* self = static_cast<GtkWindowHost*>(data);
    // Reads the window's current state rather than the notified property, so the callback always
    // gets a plain bool.
    if (self->activeChanged_) self->activeChanged_(gtk_window_is_active(GTK_WINDOW(window)));
}

}  // namespace platform::gtk
