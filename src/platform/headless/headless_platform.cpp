/*
 * Builds the parts of each headless launch and points the Controls at them. makeParts makes a new
 * run loop and reachability hub and hands Controls a raw loop pointer, the loop's alive token and
 * a weak hub pointer, so the controls can tell when the launch has ended. The engine user agent
 * and the latest-web-view slot are shared pointers captured by the lambdas given to each launch,
 * so changes made through Controls reach a launch already running.
 */
#include "platform/headless/headless_platform.h"

#include <stdexcept>

#include "platform/runtime/log.h"
#include "platform/storage/file_keychain.h"
#include "platform/storage/storage_lock.h"

namespace platform::headless {

// runLoop_ is a raw pointer; the alive-token check keeps it from being returned after its loop is
// gone.
HeadlessRunLoop& Controls::runLoop() {
    if (!launched()) throw std::logic_error("headless::Controls: no launch is running");
    return *runLoop_;
}

// An expired hub or an ended launch both throw.
std::size_t Controls::fireReachabilityChange(const std::string& host) {
    std::shared_ptr<ReachabilityHub> hub = reachability_.lock();
    if (!hub || !launched()) throw std::logic_error("headless::Controls: no launch is running");
    return hub->fireChange(host);
}

// Does not throw: with no live hub there are no monitors, so 0.
std::size_t Controls::reachabilityMonitors(const std::string& host, bool startedOnly) const {
    std::shared_ptr<ReachabilityHub> hub = reachability_.lock();
    return hub ? hub->monitors(host, startedOnly) : 0;
}

HeadlessPlatform::HeadlessPlatform(Options options) : options_(std::move(options)) {
    *controls_.engineUserAgent_ = options_.engineUserAgent;
    // Captures the shared view slot, not `this`. The "UserAgent" user default wins over the
    // engine's; the dynamic_cast throws std::bad_cast when the context's loop is not a
    // HeadlessRunLoop.
    makeWebView = [latest = controls_.latestWebView_](Rect frame, WebViewConfiguration configuration) {
        LaunchContext& context = LaunchContext::current();
        std::optional<std::string> userAgent = context.userDefaults().string("UserAgent");
        auto view = std::make_shared<HeadlessWebView>(frame, std::move(configuration),
                                                      dynamic_cast<HeadlessRunLoop&>(context.runLoop()),
                                                      userAgent ? *userAgent : context.defaultUserAgent());
        *latest = view;
        return view;
    };
}

std::unique_ptr<LaunchContext> HeadlessPlatform::launch() {
    // Checked before the parts are made, so that the controls keep pointing at the running launch.
    if (LaunchContext::exists()) throw std::logic_error("headless: another launch is running");
    return std::make_unique<LaunchContext>(makeParts());
}

LaunchContext::Parts HeadlessPlatform::makeParts() {
    LaunchContext::Parts parts;
    std::string error;
    parts.storageLock = StorageLock::take(options_.storageDir, &error);
    // An empty lock is only logged; the parts are built anyway.
    if (!parts.storageLock) log("headless: the storage directory cannot be locked: " + error);

    parts.storageDir = options_.storageDir;
    parts.resourceDir = options_.resourceDir;
    // A null bundleInfo option loads the bundle's own info from resourceDir.
    parts.bundleInfo = options_.bundleInfo.is_null() ? Bundle::loadInfo(options_.resourceDir) : options_.bundleInfo;

    auto runLoop = std::make_unique<HeadlessRunLoop>();
    auto hub = std::make_shared<ReachabilityHub>(*runLoop);
    // From here the controls follow this launch; launch() refuses beforehand when one runs, but a
    // direct makeParts() call does not check.
    controls_.runLoop_ = runLoop.get();
    controls_.runLoopAlive_ = runLoop->aliveToken();
    controls_.reachability_ = hub;
    // Drops the previous launch's view, so webView() shows only this launch's views.
    controls_.latestWebView_->reset();

    parts.runLoop = std::move(runLoop);
    parts.keychain = std::make_unique<FileKeychain>(options_.storageDir / kKeychainFile);
    parts.makeReachability = [hub](const std::string& host) { return hub->make(host); };
    parts.http = options_.http;
    // Reads the shared string at each call, so setEngineUserAgent reaches this launch too.
    parts.defaultUserAgent = [userAgent = controls_.engineUserAgent_] { return *userAgent; };
    parts.makeWebView = makeWebView;
    parts.store = controls_.payments_->makeStore();
    parts.socialApps = controls_.social_;
    return parts;
}

}  // namespace platform::headless
