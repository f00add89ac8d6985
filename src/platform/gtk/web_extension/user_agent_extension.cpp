// Loaded into the web content process: puts the client's user agent on every request the page
// makes. The engine's settings refuse that text (';' and ':' are not header-token characters), but
// the header itself carries it fine, as the phone sends it.
#include <string>

#include <webkit/webkit-web-process-extension.h>

namespace {

gboolean onSendRequest(WebKitWebPage*, WebKitURIRequest* request, WebKitURIResponse*, gpointer data) {
    const auto* userAgent = static_cast<const std::string*>(data);
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        soup_message_headers_replace(headers, "User-Agent", userAgent->c_str());
    return FALSE;  // let the request go on
}

void onPageCreated(WebKitWebProcessExtension*, WebKitWebPage* page, gpointer data) {
    g_signal_connect(page, "send-request", G_CALLBACK(onSendRequest), data);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_process_extension_initialize_with_user_data(
    WebKitWebProcessExtension* extension, const GVariant* userData) {
    const gchar* userAgent = nullptr;
    GVariantDict dict;
    g_variant_dict_init(&dict, const_cast<GVariant*>(userData));
    bool found = g_variant_dict_lookup(&dict, "user-agent", "&s", &userAgent) && userAgent && *userAgent;
    // Lives as long as the web process: the extension is never unloaded.
    auto* text = found ? new std::string(userAgent) : nullptr;
    g_variant_dict_clear(&dict);
    if (text) g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreated), text);
}
