/*
 * Locates the client's files from the running program's directory, read through the /proc/self/exe
 * link, by fixed relative paths to the bundle and web-extension directories.
 */
#include "platform/runtime/program_files.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

fs::path programDir() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

namespace {
fs::path besideProgram(const char* relative) {
    fs::path dir = programDir();
    // Empty when the program directory is unknown, so no result falls back to the working
    // directory; normalising folds any ".." steps.
    return dir.empty() ? fs::path() : (dir / relative).lexically_normal();
}
}  // namespace

fs::path bundleDirBesideProgram() { return besideProgram(VORN_BUNDLE_FROM_PROGRAM); }

fs::path webExtensionDirBesideProgram() { return besideProgram(VORN_WEB_EXTENSIONS_FROM_PROGRAM); }

std::string fileInBundle(const std::string& name, const fs::path& bundleDir) {
    if (name.empty() || fs::path(name).is_absolute()) return name;
    return (bundleDir / name).string();
}

}  // namespace platform
