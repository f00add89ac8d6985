#include "platform/launch/launch_context.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "platform/runtime/log.h"
#include "platform/store/offline_store.h"

namespace platform {

namespace {
// The running launch: the one process-wide pointer of the client.
std::atomic<LaunchContext*> currentContext{nullptr};
}  // namespace

LaunchContext::LaunchContext(Parts parts)
    : storageLock_(std::move(parts.storageLock)),
      storageDir_(std::move(parts.storageDir)),
      bundle_(std::move(parts.resourceDir), std::move(parts.bundleInfo)) {
    if (!parts.runLoop || !parts.keychain || !parts.makeReachability || !parts.defaultUserAgent)
        throw std::invalid_argument(
            "LaunchContext: a part is missing (run loop, keychain, reachability or user agent)");
    LaunchContext* none = nullptr;
    if (!currentContext.compare_exchange_strong(none, this))
        throw std::logic_error("LaunchContext: another launch is running; drop it first");
    try {
        // Set up while current() already answers, so that a service can find the launch it belongs to.
        runLoop_ = std::move(parts.runLoop);
        keychain_ = std::move(parts.keychain);
        makeReachability_ = std::move(parts.makeReachability);
        defaultUserAgent_ = std::move(parts.defaultUserAgent);
        makeWebView_ = std::move(parts.makeWebView);
        userDefaults_ = std::make_unique<UserDefaults>(storageDir_ / "defaults.json");
        cookieStorage_ = std::make_shared<CookieStorage>(storageDir_ / "cookies.json");
        parts.http.cookies = cookieStorage_;
        http_ = std::make_unique<HttpTransport>(std::move(parts.http));
        paymentQueue_ = std::make_unique<PaymentQueue>(
            *runLoop_, storageDir_, parts.store ? std::move(parts.store) : std::make_unique<OfflineStore>());
        photoAlbum_ =
            std::make_unique<PhotoAlbum>(*runLoop_, std::move(parts.drawPicture), std::move(parts.keepPicture));
        socialApps_ = std::move(parts.socialApps);
        weChat_.attachApps(socialApps_.get());
        weibo_.attachApps(socialApps_.get());
        qq_.attachApps(socialApps_.get());
        application_->setIdleInhibitor(std::move(parts.idleInhibitor));
    } catch (...) {
        photoAlbum_.reset();
        paymentQueue_.reset();
        http_.reset();
        cookieStorage_.reset();
        userDefaults_.reset();
        keychain_.reset();
        runLoop_.reset();
        currentContext = nullptr;
        throw;
    }
}

LaunchContext::~LaunchContext() {
    // The application delegate first: it, its window and root controller are the system's objects
    // and may still use the singletons while they go.
    application_->setDelegate(nullptr);
    // The system's singletons first, newest first: a later one may still use an earlier one while
    // it goes. Each is destroyed outside the lock and after it left the list.
    for (;;) {
        std::shared_ptr<void> object;
        {
            std::lock_guard lock(singletonMutex_);
            if (singletons_.empty()) break;
            object = std::move(singletons_.back().second);
            singletons_.pop_back();
        }
        object.reset();
    }
    // Then the platform's services, in the reverse order of their making. The HTTP transport goes
    // before the run loop (its worker posts to it); the run loop goes last, dropping unrun tasks.
    photoAlbum_.reset();
    paymentQueue_.reset();
    http_.reset();
    cookieStorage_.reset();
    userDefaults_.reset();
    makeWebView_ = nullptr;
    defaultUserAgent_ = nullptr;
    makeReachability_ = nullptr;
    keychain_.reset();
    runLoop_.reset();
    currentContext = nullptr;
}

LaunchContext& LaunchContext::current() {
    LaunchContext* context = currentContext.load();
    if (!context) {
        log("LaunchContext::current() with no launch running");
        std::abort();
    }
    return *context;
}

bool LaunchContext::exists() { return currentContext.load() != nullptr; }

}  // namespace platform
