#pragma once
// The desktop backend, picked in one place: what a desktop launch is made of.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/web/gtk_web_view.h"
#include "platform/launch/launch_context.h"
#include "platform/store/store_product.h"

namespace platform::gtk {

struct DesktopOptions {
    std::filesystem::path storageDir;     // empty: $XDG_CONFIG_HOME/vorn-tarnu or ~/.config/vorn-tarnu
    std::filesystem::path resourceDir;    // empty: the bundle beside the program (program_files.h)
    nlohmann::json bundleInfo = nullptr;  // null: the bundle's own Info.json
    std::string keychainService = "vorn-tarnu";
    HttpTransportOptions http;
    DesktopWebOptions web;
    std::optional<std::vector<Product>> storeProducts;  // nullopt: the bundle's StoreCatalogue.json
};

// Initialises GTK on the calling thread, which becomes the main thread (without a session bus,
// with accessibility off: desktop_buses.h), large blocks kept mapped (allocation_policy.h). False
// without a display.
bool initializeDesktop();

// $XDG_CONFIG_HOME/vorn-tarnu, else ~/.config/vorn-tarnu.
std::filesystem::path defaultStorageDir();

// Where the web view keeps the page's data and cache, unless `web` names folders already: inside
// `givenStorageDir` when one was given, else $XDG_DATA_HOME/vorn-tarnu and $XDG_CACHE_HOME/vorn-tarnu
// (~/.local/share and ~/.cache by default).
void placeWebData(DesktopWebOptions& web, const std::filesystem::path& givenStorageDir);

// The parts of a desktop launch. The storage directory is made (0700) and locked first: throws
// StorageInUse, having read and written nothing, while another launch holds it. Web views announce
// the "UserAgent" value of the launch's user defaults, else the engine's own user agent.
LaunchContext::Parts makeDesktopParts(DesktopOptions options);

}  // namespace platform::gtk
