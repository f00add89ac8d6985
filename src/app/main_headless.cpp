// The headless demo run: one launch of the client on the headless backend over a temporary
// storage directory, until the game page has been requested; prints one line per step.
//
//     vorn-tarnu-headless [--resources DIR]
//
// The bundle is the repository's resources/ folder: given with --resources, else $VORN_RESOURCE_DIR,
// else the first resources/Info.json found above the program's own directory.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/vorn_tarnu_app_delegate.h"
#include "core/app_settings.h"
#include "core/config.h"
#include "platform/headless/headless_platform.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/program_files.h"
#include "shell/tarnu_vc.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> findResources(int argc, char** argv) {
    // The loop stops one short of the last argument, so a trailing --resources with no value is
    // ignored and the search falls through to the environment.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--resources") return fs::path(argv[i + 1]);
    if (const char* env = std::getenv("VORN_RESOURCE_DIR"); env && *env) return fs::path(env);
    std::error_code error;
    fs::path dir = platform::programDir();
    // The walk goes up one parent at a time. It stops at the root, at an empty path, or as soon as
    // an exists() check reports an error, so an unreadable directory ends the search with no
    // bundle rather than throwing.
    for (; !error && !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "resources" / "Info.json", error)) return dir / "resources";
    return std::nullopt;
}

// A private directory of this run, removed when the run ends.
class TemporaryStorage {
public:
    TemporaryStorage() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable
        // string whose data() is passed.
        std::string pattern = (fs::temp_directory_path() / "vorn-tarnu-XXXXXX").string();
        // The exception reaches main, which prints it and exits 1.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        root_ = pattern;
    }
    ~TemporaryStorage() {
        // Removal errors are swallowed because a destructor must not throw, so a directory that
        // cannot be removed is not reported.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TemporaryStorage(const TemporaryStorage&) = delete;
    TemporaryStorage& operator=(const TemporaryStorage&) = delete;
    // The storage sits one level below root_, so removing root_ in the destructor takes it along.
    fs::path storage() const { return root_ / "storage"; }

private:
    fs::path root_;
};

const char* shownOrHidden(const std::shared_ptr<platform::View>& view) {
    // A missing view counts as hidden, so a null pointer prints "hidden" instead of being
    // dereferenced.
    return view && !view->hidden() ? "shown" : "hidden";
}

// The address without its query: a query may carry hashes, which never go into a log line.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

// Prints one line per step. It returns 1 when no game page was requested within the wait, and
// otherwise 0 only if the application accepted the launch.
int run(int argc, char** argv) {
    const AppSettings& settings = AppSettings::Get();
    const std::optional<fs::path> resources = findResources(argc, argv);
    if (!resources) std::cout << "bundle: no resources folder found; running without images\n";

    TemporaryStorage storage;
    platform::headless::Options options;
    options.storageDir = storage.storage();
    // Without a bundle the resource directory is an empty path, which is the no-images case
    // announced above.
    options.resourceDir = resources.value_or(fs::path());
    // The CA file is looked up in the bundle beside the program, not in the resources folder found
    // above.
    options.http.caFile = platform::fileInBundle(settings.TrustedCaFile, platform::bundleDirBesideProgram());
    platform::headless::HeadlessPlatform headless(std::move(options));
    std::unique_ptr<platform::LaunchContext> launch = headless.launch();
    std::cout << "launch context: storage in a private temporary directory, profile " << settings.Profile << "\n";

    auto delegate = std::make_shared<VornTarnuAppDelegate>();
    platform::Application& application = launch->application();
    application.setDelegate(delegate);
    // The result is kept for the last line; the steps below still run when the launch is refused.
    const bool launched = application.launch();

    const platform::Rect bounds = delegate->window()->frame();
    std::cout << "window: " << bounds.width() << " x " << bounds.height() << " points, "
              << (delegate->window()->isKeyWindow() ? "key and visible" : "not key") << "\n";
    // Only whether an id or key was registered is printed, never the value itself.
    std::cout << "WeChat SDK: " << (launch->weChat().registeredAppId().empty() ? "not registered" : "registered")
              << "\n";
    std::cout << "Weibo SDK: " << (launch->weibo().registeredAppKey().empty() ? "not registered" : "registered")
              << "\n";
    std::cout << "network probe: " << (Config::Instance().isNetworkRunning() ? "reachable" : "unreachable") << "\n";
    std::cout << "status bar: "
              << (application.statusBarStyle() == platform::StatusBarStyle::LightContent ? "light content" : "default")
              << "\n";

    const std::shared_ptr<tarnuVc>& root = delegate->tarnu();
    std::cout << "root controller: built, " << root->historyUsers.size() << " saved account(s)\n";
    std::cout << "user agent: " << root->gameWebView->userAgent() << "\n";
    std::cout << "start screen: " << shownOrHidden(root->loginMainView)
              << ", launch cover: " << shownOrHidden(root->backgroundView) << "\n";
    std::cout << "analytics: " << (launch->analytics().started() ? "started" : "not started") << "\n";
    std::cout << "idle timer: " << (application.idleTimerDisabled() ? "off while active" : "on") << "\n";

    platform::headless::HeadlessRunLoop& loop = headless.controls().runLoop();
    std::shared_ptr<platform::headless::HeadlessWebView> webView = headless.controls().webView();
    // The loop runs for up to five seconds, until the web view has recorded at least one load, and
    // is then drained before the check below.
    loop.runUntil([&webView] { return webView && !webView->loads().empty(); }, 5.0);
    loop.drain();
    if (!webView || webView->loads().empty()) {
        std::cout << "game page: not requested\n";
        return 1;
    }
    // Only the first recorded load is reported.
    const platform::UrlRequest& request = webView->loads().front();
    bool withCookie = false;
    // Any header named exactly "Cookie" marks the request as carrying the stored login; the name
    // comparison is case-sensitive.
    for (const auto& [name, value] : request.headers) withCookie = withCookie || name == "Cookie";
    std::cout << "game page requested: " << withoutQuery(request.url) << " ("
              << (withCookie ? "with the stored login" : "without login cookies") << ")\n";

    // The client's objects go with their launch, never after it.
    webView.reset();
    delegate.reset();
    // The launch context is released last, after the web view and the delegate created under it.
    launch.reset();
    std::cout << "done: " << (launched ? "launched" : "launch refused") << "\n";
    return launched ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Any std::exception from the run, such as the temporary-directory failure, becomes a line
        // on stderr and exit code 1; if the storage had been made, its destructor has already
        // removed it by then.
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "vorn-tarnu-headless: " << error.what() << "\n";
        return 1;
    }
}
