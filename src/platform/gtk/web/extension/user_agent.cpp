// The client's user agent on every request. The engine's settings refuse that text (';' and ':'
// are not token characters there), but a request header carries it as the phone sends it.
#include "extension_parts.h"

namespace vorn_extension {

namespace {

gboolean onSendRequest(WebKitWebPage*, WebKitURIRequest* request, WebKitURIResponse*, gpointer data) {
    const auto* userAgent = static_cast<const std::string*>(data);
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        soup_message_headers_replace(headers, "User-Agent", userAgent->c_str());
    return FALSE;  // the request goes on
}

void onPageCreatedSetUserAgent(WebKitWebProcessExtension*, WebKitWebPage* page, gpointer data) {
    g_signal_connect(page, "send-request", G_CALLBACK(onSendRequest), data);
}

}  // namespace

void installUserAgent(WebKitWebProcessExtension* extension, std::string userAgent) {
    // Lives as long as the web process: an extension is never unloaded.
    auto* text = new std::string(std::move(userAgent));
    g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreatedSetUserAgent), text);
}

}  // namespace vorn_extension
