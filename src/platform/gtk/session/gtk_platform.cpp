/*
 * Assembles a desktop launch. makeDesktopParts settles the web data folders, the storage directory
 * and its lock, and the bundle and its info, then fills in the run loop, keychain and other
 * services and the view factories. The run loop is made here, so this runs on the main thread.
 */
#include "platform/gtk/session/gtk_platform.h"

#include <cstdlib>

#include <gtk/gtk.h>

#include "platform/gtk/session/allocation_policy.h"
#include "platform/gtk/session/desktop_buses.h"
#include "platform/gtk/session/gio_reachability.h"
#include "platform/gtk/session/glib_run_loop.h"
#include "platform/gtk/session/secret_keychain.h"
#include "platform/gtk/session/session_idle_inhibitor.h"
#include "platform/runtime/log.h"
#include "platform/runtime/program_files.h"
#include "platform/storage/storage_lock.h"

namespace platform::gtk {

bool initializeDesktop() {
    keepLargeBlocksMapped();
    // Both run before gtk_init_check, so GTK starts with them in effect.
    settleMissingSessionBus();
    return gtk_init_check();
}

std::filesystem::path defaultStorageDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // Only an absolute XDG_CONFIG_HOME counts: an unset, empty or relative value (say "conf")
    // falls back to ~/.config/vorn-tarnu.
    if (config && *config == '/') base = config;
    else base = std::filesystem::path(g_get_home_dir()) / ".config";
    return base / "vorn-tarnu";
}

void placeWebData(DesktopWebOptions& web, const std::filesystem::path& givenStorageDir) {
    // A dataDir already set wins outright; cacheDir is then left as given.
    if (!web.dataDir.empty()) return;
    if (!givenStorageDir.empty()) {
        // A storage of its own holds everything of the run, so that runs and tests stay apart.
        web.dataDir = givenStorageDir / "web-data";
        web.cacheDir = givenStorageDir / "web-cache";
        return;
    }
    web.dataDir = std::filesystem::path(g_get_user_data_dir()) / "vorn-tarnu";
    web.cacheDir = std::filesystem::path(g_get_user_cache_dir()) / "vorn-tarnu";
}

LaunchContext::Parts makeDesktopParts(DesktopOptions options) {
    LaunchContext::Parts parts;
    // Gets the storage directory as given, before the default fills it in, so only an explicitly
    // chosen storage holds the web data.
    placeWebData(options.web, options.storageDir);
    parts.storageDir = options.storageDir.empty() ? defaultStorageDir() : options.storageDir;
    // First of all: a start on the storage of a running client throws StorageInUse here.
    std::string error;
    parts.storageLock = StorageLock::take(parts.storageDir, &error);
    // When take returns no lock, the launch goes on unlocked after one log line.
    if (!parts.storageLock) log("storage directory not locked: " + error);
    if (options.resourceDir.empty()) options.resourceDir = bundleDirBesideProgram();
    parts.resourceDir = options.resourceDir;
    parts.bundleInfo =
        options.bundleInfo.is_null() ? Bundle::loadInfo(parts.resourceDir) : std::move(options.bundleInfo);
    parts.runLoop = std::make_unique<GlibRunLoop>();
    parts.keychain = openDesktopKeychain(options.keychainService, parts.storageDir / "keychain.json");
    parts.makeReachability = [](const std::string& host) { return std::make_unique<GioReachability>(host); };
    parts.idleInhibitor = makeSessionIdleInhibitor();
    parts.http = std::move(options.http);
    parts.defaultUserAgent = [] { return engineUserAgent(); };
    parts.makeWebView = [web = std::move(options.web)](Rect frame, WebViewConfiguration configuration) {
        std::string userAgent;
        // The user agent is read as each view is made, so a changed default applies to later
        // views; it is empty when no launch context exists or the key is unset.
        if (LaunchContext::exists())
            userAgent = LaunchContext::current().userDefaults().string("UserAgent").value_or("");
        return std::make_shared<GtkWebView>(frame, std::move(configuration), std::move(userAgent), web);
    };
    return parts;
}

}  // namespace platform::gtk
