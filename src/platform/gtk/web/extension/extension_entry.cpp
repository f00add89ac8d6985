// Entry point of the web content process extension; WebKit calls it once per web process with the
// start-up data the client's web view gave its web context.
#include "bridge_messages.h"
#include "extension_parts.h"

extern "C" G_MODULE_EXPORT void webkit_web_process_extension_initialize_with_user_data(
    WebKitWebProcessExtension* extension, const GVariant* userData) {
    GVariantDict dict;
    g_variant_dict_init(&dict, const_cast<GVariant*>(userData));
    const gchar* userAgent = nullptr;
    if (g_variant_dict_lookup(&dict, "user-agent", "&s", &userAgent) && userAgent && *userAgent)
        vorn_extension::installUserAgent(extension, userAgent);
    std::vector<std::string> handlerNames;
    GVariantIter* names = nullptr;
    if (g_variant_dict_lookup(&dict, vorn_bridge::kHandlerNamesKey, "as", &names)) {
        const gchar* name = nullptr;
        while (g_variant_iter_next(names, "&s", &name)) handlerNames.emplace_back(name);
        g_variant_iter_free(names);
    }
    g_variant_dict_clear(&dict);
    vorn_extension::installPageBridge(extension, std::move(handlerNames));
}
