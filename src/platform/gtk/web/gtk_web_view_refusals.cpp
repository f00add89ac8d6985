// What the phone's web view never does, refused for every frame of the page, an advertiser's
// included: it starts no download, shows no context menu of its own and offers no element
// fullscreen.
//
// A download is cancelled as it starts, whatever started it (a link with "download", to a file or
// a blob). A response the page cannot show never becomes one: the navigation decision only uses or
// ignores, and a used response the engine cannot show fails the load, as on the phone.
#include <string>

#include "platform/gtk/web/gtk_web_view_engine.h"
#include "platform/runtime/log.h"

namespace platform::gtk {

using Engine = GtkWebView::Engine;

namespace {

// Scheme and host of an address, for a log line: its path and query may carry what no log may.
std::string schemeAndHost(const gchar* uri) {
    std::string text;
    if (!uri) return text;
    if (GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr)) {
        text = g_uri_get_scheme(parsed);
        if (const gchar* host = g_uri_get_host(parsed); host && *host) text += std::string("://") + host;
        g_uri_unref(parsed);
    } else if (const gchar* scheme = g_uri_peek_scheme(uri)) {
        text = scheme;
    }
    return text;
}

void onDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const std::string from = schemeAndHost(request ? webkit_uri_request_get_uri(request) : nullptr);
    log("download refused: " + (from.empty() ? std::string("an address without a scheme") : from));
    webkit_download_cancel(download);
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, WebKitHitTestResult*, gpointer) {
    return TRUE;  // handled: the engine shows nothing
}

gboolean onEnterFullscreen(WebKitWebView*, gpointer) {
    return TRUE;  // handled: the window stays as it is (the engine's default makes it fullscreen)
}

}  // namespace

void Engine::refuseDownloadsMenusAndFullscreen() {
    // Off in the settings, the page is not offered the fullscreen API at all (no requestFullscreen,
    // prefixed or not), as on the phone. Whatever still asks leaves the window as it is.
    webkit_settings_set_enable_fullscreen(webkit_web_view_get_settings(view), FALSE);
    g_signal_connect(view, "enter-fullscreen", G_CALLBACK(onEnterFullscreen), this);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), this);
    g_signal_connect(session, "download-started", G_CALLBACK(onDownloadStarted), this);
}

}  // namespace platform::gtk
