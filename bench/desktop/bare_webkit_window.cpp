// The baseline of the desktop benchmarks: a bare WebKitGTK 6 window of the client's size loading
// one page, with nothing of the client. It answers the page's "ios_getCookie" message the way the
// client does (by running getAuth in the page), so the bridge's round trip can be compared too, and
// prints the same start-up marks as the client under VORN_START_MARKS=1 (start_marks.h).
//
//     bare-webkit-window URL
//
// Runs until it is ended by a signal.
#include <cstdio>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "platform/gtk/session/start_marks.h"

namespace {

void onGetCookie(WebKitUserContentManager*, JSCValue*, gpointer view) {
    constexpr const char* kScript = "getAuth('a%2Bb%2Fc%3D|1001')";
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), kScript, -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    platform::gtk::startMark("page-loaded");
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChanged), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    platform::gtk::startMark("main");
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare-webkit-window URL\n");
        return 2;
    }
    if (!gtk_init_check()) {
        std::fprintf(stderr, "bare-webkit-window: no display\n");
        return 1;
    }
    GtkWidget* window = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), 375, 667);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    webkit_user_content_manager_register_script_message_handler(content, "ios_getCookie", nullptr);
    g_signal_connect(content, "script-message-received::ios_getCookie", G_CALLBACK(onGetCookie), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    gtk_window_set_child(GTK_WINDOW(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    platform::gtk::markFirstFrame(window);
    gtk_window_present(GTK_WINDOW(window));
    platform::gtk::startMark("presented");
    while (true) g_main_context_iteration(nullptr, TRUE);
}
