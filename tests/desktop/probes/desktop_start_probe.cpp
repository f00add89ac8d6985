// One desktop start in a process of its own, for tests whose start must read its environment afresh
// (the session bus, the XDG folders), as each start of the client does. The commands after the
// storage folder run in order in one launch, each answering one line on stdout; the launch's own
// lines go to stderr, as the client's do.
//
//     desktop_start_probe STORAGE [get KEY | set KEY VALUE | open URL]...
#include <cstdio>
#include <string>

#include "platform/gtk/session/desktop_url_opener.h"
#include "platform/gtk/session/gtk_platform.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: desktop_start_probe STORAGE [get KEY | set KEY VALUE | open URL]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    platform::gtk::DesktopOptions options;
    options.storageDir = argv[1];
    options.keychainService = "vorn-tarnu-start-probe";
    platform::LaunchContext context(platform::gtk::makeDesktopParts(std::move(options)));
    const auto open = platform::gtk::desktopUrlOpener(context);
    for (int i = 2; i < argc;) {
        const std::string command = argv[i];
        if (command == "get" && i + 1 < argc) {
            const std::string key = argv[i + 1];
            const auto value = context.keychain().get(key);
            std::printf("%s\n", (value ? key + "=" + *value : key + " absent").c_str());
            i += 2;
        } else if (command == "set" && i + 2 < argc) {
            const bool stored = context.keychain().set(argv[i + 1], argv[i + 2]);
            std::printf("%s %s\n", argv[i + 1], stored ? "set" : "not set");
            i += 3;
        } else if (command == "open" && i + 1 < argc) {
            std::printf("%s\n", open(argv[i + 1]) ? "opened" : "not opened");
            i += 2;
        } else {
            return usage();
        }
    }
    return 0;
}
