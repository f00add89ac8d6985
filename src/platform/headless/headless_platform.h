#pragma once
// The headless backend put together: it builds the parts of each launch context of a test and
// keeps the test-control interface (Controls) that reaches into the running launch.
//
//     headless::HeadlessPlatform platform({.storageDir = dir, .resourceDir = VORN_RESOURCE_DIR});
//     auto context = platform.launch();
//     platform.controls().runLoop().advance(10);
//
// The web view: `makeWebView` makes a HeadlessWebView (the test plays the page) announcing the
// "UserAgent" user default, else the engine's user agent; Controls::webView() is the latest one.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_payment_controls.h"
#include "platform/headless/headless_reachability.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/headless/headless_social_apps.h"
#include "platform/headless/headless_web_view.h"
#include "platform/launch/launch_context.h"

namespace platform::headless {

// What the headless engine announces as its own user agent unless the test changes it: a phone's
// web view of the platform version the client was made for.
inline constexpr const char* kDefaultEngineUserAgent =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 8_0 like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) Mobile/12A365";

struct Options {
    std::filesystem::path storageDir;   // made 0700 when missing; the stores live here
    std::filesystem::path resourceDir;  // the application bundle (the repository's resources/)
    // The info dictionary; null: the bundle's own Info.json (an empty dictionary when it has none).
    nlohmann::json bundleInfo = nullptr;
    // caFile: the CA the test trusts; connectTo: where the test profile's hosts really are.
    HttpTransportOptions http;
    std::string engineUserAgent = kDefaultEngineUserAgent;
};

// What a test may do to the running launch, and nothing more.
class Controls {
public:
    // Whether a launch made by this platform is running (its run loop is alive).
    bool launched() const { return !runLoopAlive_.expired(); }
    // The running launch's main loop; throws std::logic_error when none runs.
    HeadlessRunLoop& runLoop();

    // Reports a reachability change for `host` to each started monitor of the running launch; the
    // reports run as run-loop tasks. Returns how many were posted.
    std::size_t fireReachabilityChange(const std::string& host);
    std::size_t reachabilityMonitors(const std::string& host, bool startedOnly = false) const;

    // The engine's own user agent; a change holds for this launch and the later ones.
    void setEngineUserAgent(std::string userAgent) { *engineUserAgent_ = std::move(userAgent); }
    const std::string& engineUserAgent() const { return *engineUserAgent_; }

    // The web view made last by the running launch; nullptr when there is none (any more).
    std::shared_ptr<HeadlessWebView> webView() const { return latestWebView_->lock(); }

    // The store behind the payment queue: product answers, payment outcomes, finish counts.
    HeadlessPaymentControls& payments() { return *payments_; }

    // The other apps (WeChat, QQ, Weibo) and the composer's account: installed, sent, answers.
    HeadlessSocialApps& social() { return *social_; }

private:
    friend class HeadlessPlatform;
    HeadlessRunLoop* runLoop_ = nullptr;
    std::weak_ptr<void> runLoopAlive_;
    std::weak_ptr<ReachabilityHub> reachability_;
    std::shared_ptr<std::string> engineUserAgent_ = std::make_shared<std::string>();
    std::shared_ptr<std::weak_ptr<HeadlessWebView>> latestWebView_ = std::make_shared<std::weak_ptr<HeadlessWebView>>();
    std::shared_ptr<HeadlessPaymentControls> payments_ = std::make_shared<HeadlessPaymentControls>();
    std::shared_ptr<HeadlessSocialApps> social_ = std::make_shared<HeadlessSocialApps>();
};

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(Options options);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // The parts of a new launch (a new run loop, keychain and reachability hub over the same
    // storage, and its lock: throws StorageInUse while other parts or a launch hold it). Build the
    // LaunchContext on the thread that is to be the main thread.
    LaunchContext::Parts makeParts();
    // makeParts() and the context; throws std::logic_error when a launch is running already.
    std::unique_ptr<LaunchContext> launch();

    Controls& controls() { return controls_; }
    // Changes apply to the next launch.
    Options& options() { return options_; }

    // Makes the web views of every later launch (a HeadlessWebView unless the test sets another).
    std::function<std::shared_ptr<WebView>(Rect, WebViewConfiguration)> makeWebView;

    // File names of the stores inside the storage directory.
    static constexpr const char* kKeychainFile = "keychain.json";

private:
    Options options_;
    Controls controls_;
};

}  // namespace platform::headless
