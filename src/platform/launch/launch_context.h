#pragma once
// Everything one launch of the client owns: the platform's services and the system's singletons.
// A backend builds one when the client starts; tests build one per case, and a relaunch drops it
// and builds a new one over the same storage directory. current() is the one process-wide way to
// a launch's state; what else is process-wide belongs to the process (docs/ARCHITECTURE.md).
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/net/cookie_storage.h"
#include "platform/net/http_transport.h"
#include "platform/net/reachability.h"
#include "platform/runtime/analytics.h"
#include "platform/runtime/notification_center.h"
#include "platform/runtime/run_loop.h"
#include "platform/social/qq_sdk.h"
#include "platform/social/social_apps.h"
#include "platform/social/wechat_sdk.h"
#include "platform/social/weibo_sdk.h"
#include "platform/storage/bundle.h"
#include "platform/storage/keychain.h"
#include "platform/storage/storage_lock.h"
#include "platform/storage/user_defaults.h"
#include "platform/store/payment_queue.h"
#include "platform/views/application.h"
#include "platform/views/photo_album.h"
#include "platform/views/screen.h"
#include "platform/web/web_view.h"

namespace platform {

class LaunchContext {
public:
    // What a backend hands over; every pointer must be set.
    struct Parts {
        std::filesystem::path storageDir;  // private (0700) home of the launch's stores
        // Held for the whole launch, taken before anything read the stores; none when the file
        // system keeps no locks (StorageLock::take).
        std::optional<StorageLock> storageLock;
        std::filesystem::path resourceDir;  // the application bundle
        nlohmann::json bundleInfo = nlohmann::json::object();
        std::unique_ptr<RunLoop> runLoop;
        std::unique_ptr<Keychain> keychain;
        std::function<std::unique_ptr<Reachability>(const std::string& host)> makeReachability;
        HttpTransportOptions http;
        // The engine's own user agent, as a throw-away web view would announce it.
        std::function<std::string()> defaultUserAgent;
        std::function<std::shared_ptr<WebView>(Rect frame, WebViewConfiguration configuration)> makeWebView;
        // The store behind the payment queue; none: an OfflineStore (payments not allowed).
        std::unique_ptr<StoreBackend> store;
        // How the photo album draws a view and keeps a saved picture; none: it records only.
        PhotoAlbum::Renderer drawPicture;
        PhotoAlbum::Writer keepPicture;
        // The stand-in of the other apps the social SDKs talk to; none: no app is installed.
        std::shared_ptr<SocialApps> socialApps;
        // What holds the session's idle off while the application asks; none: the application records.
        std::unique_ptr<IdleInhibitor> idleInhibitor;
    };

    explicit LaunchContext(Parts parts);
    ~LaunchContext();  // system singletons go first, newest first, then the platform services
    LaunchContext(const LaunchContext&) = delete;
    LaunchContext& operator=(const LaunchContext&) = delete;

    static LaunchContext& current();  // the running launch; aborts when there is none
    static bool exists();

    RunLoop& runLoop() { return *runLoop_; }
    NotificationCenter& notifications() { return notifications_; }
    UserDefaults& userDefaults() { return *userDefaults_; }
    Keychain& keychain() { return *keychain_; }
    HttpTransport& http() { return *http_; }
    Bundle& bundle() { return bundle_; }
    // The shared cookie storage: every HTTP exchange of the launch keeps and sends its cookies; those
    // with an expiry are kept in the storage directory across launches.
    CookieStorage& cookieStorage() { return *cookieStorage_; }
    Device& device() { return device_; }
    Screen& mainScreen() { return mainScreen_; }
    // The application object; its key window is the window the system shows.
    Application& application() { return *application_; }
    // The default payment queue; unfinished transactions of earlier launches are in it from the start.
    PaymentQueue& paymentQueue() { return *paymentQueue_; }
    // The photo album and the pictures of views that go into it.
    PhotoAlbum& photoAlbum() { return *photoAlbum_; }
    // The social apps' client SDKs and the analytics SDK; they outlive the system's singletons.
    WeChatSdk& weChat() { return weChat_; }
    WeiboSdk& weibo() { return weibo_; }
    QqSdk& qq() { return qq_; }
    Analytics& analytics() { return analytics_; }
    // The backend's stand-in of the other apps; nullptr when it has none.
    SocialApps* socialApps() { return socialApps_.get(); }
    std::unique_ptr<Reachability> makeReachability(const std::string& host) { return makeReachability_(host); }
    const std::filesystem::path& storageDir() const { return storageDir_; }
    // The application's Documents directory, inside the storage directory; made (0700) by the
    // first file written into it.
    std::filesystem::path documentsDir() const { return storageDir_ / "Documents"; }
    std::string defaultUserAgent() { return defaultUserAgent_(); }
    std::shared_ptr<WebView> makeWebView(Rect frame, WebViewConfiguration configuration) {
        return makeWebView_(frame, std::move(configuration));
    }

    // The launch's one object of type T, made by `make` on first use (thread-safe, once only).
    template <class T, class Make>
    T& singleton(Make make) {
        std::lock_guard lock(singletonMutex_);
        for (auto& [type, object] : singletons_)
            if (type == std::type_index(typeid(T))) return *static_cast<T*>(object.get());
        std::shared_ptr<T> made = make();
        T& ref = *made;
        singletons_.emplace_back(std::type_index(typeid(T)), std::move(made));
        return ref;
    }
    template <class T>
    T& singleton() {
        return singleton<T>([] { return std::make_shared<T>(); });
    }

    // The object of type T when it was made already; nullptr otherwise.
    template <class T>
    T* existingSingleton() {
        std::lock_guard lock(singletonMutex_);
        for (auto& [type, object] : singletons_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(object.get());
        return nullptr;
    }

private:
    std::optional<StorageLock> storageLock_;  // first, so that it is released after everything else
    std::filesystem::path storageDir_;
    std::unique_ptr<RunLoop> runLoop_;
    NotificationCenter notifications_;
    std::unique_ptr<UserDefaults> userDefaults_;
    std::unique_ptr<Keychain> keychain_;
    std::shared_ptr<CookieStorage> cookieStorage_;  // shared with the transport options' users
    std::unique_ptr<HttpTransport> http_;
    std::unique_ptr<PaymentQueue> paymentQueue_;
    std::unique_ptr<PhotoAlbum> photoAlbum_;
    Bundle bundle_;
    Device device_;
    Screen mainScreen_;
    std::unique_ptr<Application> application_ = std::make_unique<Application>();
    std::shared_ptr<SocialApps> socialApps_;  // before the SDKs, which point at it
    WeChatSdk weChat_;
    WeiboSdk weibo_;
    QqSdk qq_;
    Analytics analytics_;
    std::function<std::unique_ptr<Reachability>(const std::string&)> makeReachability_;
    std::function<std::string()> defaultUserAgent_;
    std::function<std::shared_ptr<WebView>(Rect, WebViewConfiguration)> makeWebView_;
    std::recursive_mutex singletonMutex_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> singletons_;
};

}  // namespace platform
