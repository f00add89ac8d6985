// vorn-tarnu: the client on the desktop, against the servers of the profile it was built with (the
// demo profile: the loopback stand-in that vorn-maker runs). Its bundle and web-process extension
// lie beside it (platform/runtime/program_files.h), installed or in the build tree.
//
//     vorn-tarnu [--storage DIR] [--screenshot FILE] [--exit-after-load]
//
//   --storage DIR       where the launch keeps its stores, and the page's data and cache in
//                       web-data/ and web-cache/ inside it (default: the stores in
//                       $XDG_CONFIG_HOME/vorn-tarnu, the page's data in $XDG_DATA_HOME/vorn-tarnu,
//                       its cache in $XDG_CACHE_HOME/vorn-tarnu)
//   --screenshot FILE   once the game page has loaded and settled, writes the window as PNG, exits 0
//   --exit-after-load   exits 0 once the game page has loaded
//
// With either of the last two it gives up after a minute without a loaded page and exits 1.
// One client runs per storage: a start on the storage of a running one brings that one's window
// forward and exits (0, or 1 with either of the last two flags), changing nothing in the storage.
// VORN_START_MARKS=1 prints timed start-up marks for the desktop benchmark (start_marks.h).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/vorn_tarnu_app_delegate.h"
#include "core/app_settings.h"
#include "platform/gtk/session/desktop_session.h"
#include "platform/gtk/session/running_client.h"
#include "platform/gtk/session/start_marks.h"
#include "platform/runtime/log.h"
#include "platform/runtime/program_files.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_lock.h"

namespace {

// Time for the page's own scripts and the first paint after the load has finished.
constexpr double kSettleSeconds = 1.5;
constexpr double kLoadTimeoutSeconds = 60;

struct Flags {
    std::filesystem::path storage;
    std::optional<std::filesystem::path> screenshot;
    bool exitAfterLoad = false;
};

void usage() {
    std::fprintf(stderr,
                 "usage: vorn-tarnu [--storage DIR] [--screenshot FILE] [--exit-after-load]\n"
                 "  --storage DIR       where the launch keeps its stores, the page's data and its cache\n"
                 "                      (default: $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME/vorn-tarnu)\n"
                 "  --screenshot FILE   once the game page has loaded, writes the window as PNG and exits\n"
                 "  --exit-after-load   exits once the game page has loaded\n");
}

std::optional<Flags> parse(int argc, char** argv) {
    Flags flags;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--storage" && i + 1 < argc) flags.storage = argv[++i];
        else if (flag == "--screenshot" && i + 1 < argc) flags.screenshot = argv[++i];
        else if (flag == "--exit-after-load") flags.exitAfterLoad = true;
        else return std::nullopt;
    }
    return flags;
}

// The address without its query, which may carry hashes.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

// Another client runs on the storage: it brings its window forward, and this start changes nothing.
int handOver(const platform::StorageInUse& inUse, const std::string& activationToken, bool leavesAfterLoad) {
    std::string error;
    if (!platform::gtk::bringRunningClientForward(inUse, activationToken, &error)) {
        std::fprintf(stderr, "vorn-tarnu: another vorn-tarnu holds %s and did not answer (%s)\n",
                     inUse.storageDir().c_str(), error.c_str());
        return 1;
    }
    std::fprintf(stderr, "vorn-tarnu: vorn-tarnu already runs on %s; its window was brought forward\n",
                 inUse.storageDir().c_str());
    // A screenshot or a page load asked of this start did not happen.
    return leavesAfterLoad ? 1 : 0;
}

int run(const Flags& flags) {
    // Taken before GTK starts, which clears it from the environment.
    const std::string activationToken = platform::gtk::activationTokenOfThisStart();
    if (!platform::gtk::initializeDesktop()) {
        std::fprintf(stderr, "vorn-tarnu: no display; set DISPLAY or run it under xvfb-run\n");
        return 1;
    }
    const AppSettings& settings = AppSettings::Get();
    platform::gtk::DesktopOptions options;
    options.storageDir = flags.storage;
    options.resourceDir = platform::bundleDirBesideProgram();
    if (!std::filesystem::exists(options.resourceDir / "Info.json"))
        std::fprintf(stderr, "vorn-tarnu: no bundle at %s; running without images\n", options.resourceDir.c_str());
    options.http.caFile = platform::fileInBundle(settings.TrustedCaFile, options.resourceDir);
    const bool leavesAfterLoad = flags.screenshot || flags.exitAfterLoad;
    std::unique_ptr<platform::gtk::DesktopSession> launched;
    try {
        launched = std::make_unique<platform::gtk::DesktopSession>(std::move(options));
    } catch (const platform::StorageInUse& inUse) {
        return handOver(inUse, activationToken, leavesAfterLoad);
    }
    platform::gtk::DesktopSession& session = *launched;
    platform::Application& application = session.context().application();
    platform::RunLoop& loop = session.context().runLoop();
    platform::gtk::startMark("session");

    int exitCode = 0;
    bool loaded = false;
    session.renderer().onPageLoaded([&](const std::string& url) {
        if (loaded) return;
        loaded = true;
        platform::gtk::startMark("page-loaded");
        platform::log("game page loaded: " + withoutQuery(url));
        if (!leavesAfterLoad) return;
        loop.addTimer(kSettleSeconds, false, [&] {
            if (flags.screenshot) {
                const std::optional<std::string> png = session.snapshotPng();
                std::string error;
                if (!png || !platform::writeFileAtomically(*flags.screenshot, *png, &error)) {
                    std::fprintf(stderr, "vorn-tarnu: screenshot not written %s\n", error.c_str());
                    exitCode = 1;
                } else {
                    platform::log("screenshot written: " + flags.screenshot->string());
                }
            }
            session.quit();
        });
    });
    if (leavesAfterLoad)
        loop.addTimer(kLoadTimeoutSeconds, false, [&] {
            if (loaded) return;
            std::fprintf(stderr, "vorn-tarnu: the game page did not load within %.0f seconds\n", kLoadTimeoutSeconds);
            exitCode = 1;
            session.quit();
        });

    {
        // The application keeps its delegate; this reference goes before the launch does.
        auto delegate = std::make_shared<VornTarnuAppDelegate>();
        application.setDelegate(delegate);
    }
    application.launch();  // didFinishLaunching, then active
    platform::gtk::startMark("launched");
    platform::gtk::markFirstFrame(session.window().window());
    session.present();
    platform::gtk::startMark("presented");
    session.run();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    platform::gtk::startMark("main");
    const std::optional<Flags> flags = parse(argc, argv);
    if (!flags) {
        usage();
        return 2;
    }
    return run(*flags);
}
