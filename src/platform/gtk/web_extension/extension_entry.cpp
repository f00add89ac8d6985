// Entry point of the web content process extension; WebKit calls it once per web process with the
// start-up data the client's web view gave its web context.
#include "extension_parts.h"

extern "C" G_MODULE_EXPORT void webkit_web_process_extension_initialize_with_user_data(
    WebKitWebProcessExtension* extension, const GVariant* userData) {
    GVariantDict dict;
    g_variant_dict_init(&dict, const_cast<GVariant*>(userData));
    const gchar* userAgent = nullptr;
    if (g_variant_dict_lookup(&dict, "user-agent", "&s", &userAgent) && userAgent && *userAgent)
        vorn_extension::installUserAgent(extension, userAgent);
    g_variant_dict_clear(&dict);
    vorn_extension::installMainFrameOnlyBridge();
}
