#include "platform/gtk/session/gtk_platform.h"

#include <cstdlib>

#include <gtk/gtk.h>

#include "platform/gtk/session/allocation_policy.h"
#include "platform/gtk/session/desktop_buses.h"
#include "platform/gtk/session/gio_reachability.h"
#include "platform/gtk/session/glib_run_loop.h"
#include "platform/gtk/session/secret_keychain.h"
#include "platform/runtime/log.h"
#include "platform/runtime/program_files.h"
#include "platform/storage/atomic_file.h"

namespace platform::gtk {

bool initializeDesktop() {
    keepLargeBlocksMapped();
    settleMissingSessionBus();
    return gtk_init_check();
}

std::filesystem::path defaultStorageDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && *config == '/') base = config;
    else base = std::filesystem::path(g_get_home_dir()) / ".config";
    return base / "vorn-tarnu";
}

LaunchContext::Parts makeDesktopParts(DesktopOptions options) {
    LaunchContext::Parts parts;
    parts.storageDir = options.storageDir.empty() ? defaultStorageDir() : options.storageDir;
    std::string error;
    if (!makePrivateDirectories(parts.storageDir, &error)) log("storage directory could not be made: " + error);
    if (options.resourceDir.empty()) options.resourceDir = bundleDirBesideProgram();
    parts.resourceDir = options.resourceDir;
    parts.bundleInfo =
        options.bundleInfo.is_null() ? Bundle::loadInfo(parts.resourceDir) : std::move(options.bundleInfo);
    parts.runLoop = std::make_unique<GlibRunLoop>();
    parts.keychain = openDesktopKeychain(options.keychainService, parts.storageDir / "keychain.json");
    parts.makeReachability = [](const std::string& host) { return std::make_unique<GioReachability>(host); };
    parts.http = std::move(options.http);
    parts.defaultUserAgent = [] { return engineUserAgent(); };
    parts.makeWebView = [web = std::move(options.web)](Rect frame, WebViewConfiguration configuration) {
        std::string userAgent;
        if (LaunchContext::exists())
            userAgent = LaunchContext::current().userDefaults().string("UserAgent").value_or("");
        return std::make_shared<GtkWebView>(frame, std::move(configuration), std::move(userAgent), web);
    };
    return parts;
}

}  // namespace platform::gtk
