/*
 * Chooses where pictures go and writes each one atomically, under a new name stamped with the
 * local time.
 */
#include "platform/gtk/session/picture_folder.h"

#include <ctime>

#include <glib.h>

#include "platform/runtime/log.h"
#include "platform/storage/atomic_file.h"

namespace platform::gtk {

std::filesystem::path pictureFolder() {
    // Null when the XDG pictures folder is not known.
    if (const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES)) return folder;
    return std::filesystem::path(g_get_home_dir()) / "Pictures";
}

std::optional<std::filesystem::path> savePicture(const std::string& png, const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ignored;
    std::filesystem::path file = folder / ("vorn-tarnu-" + std::string(stamp) + ".png");
    // Two pictures in the same second get "-1", "-2" and so on; an error while checking counts as
    // no file.
    for (int n = 1; std::filesystem::exists(file, ignored); ++n)
        file = folder / ("vorn-tarnu-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    std::string error;
    // On failure nothing is returned but one log line.
    if (!writeFileAtomically(file, png, &error)) {
        log("picture not saved: " + error);
        return std::nullopt;
    }
    return file;
}

}  // namespace platform::gtk
