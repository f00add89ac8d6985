#pragma once
// Puts the tree's web view on screen: its WebKit widget becomes the main child of the window's
// overlay, under the painted views, placed by the web view's frame and shown while the web view is
// visible. It also tells when the page of that widget has finished loading.
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Window;
}

namespace platform::gtk {

class GtkWebView;
class GtkWindowHost;

class WebViewSlot {
public:
    explicit WebViewSlot(GtkWindowHost& host) : host_(host) {}
    ~WebViewSlot();
    WebViewSlot(const WebViewSlot&) = delete;
    WebViewSlot& operator=(const WebViewSlot&) = delete;

    // Takes the first desktop web view of the window's tree, then follows its frame and visibility.
    void sync(const Window* window);
    // Called with the page's address each time a load of the shown web view finishes (not when it
    // failed).
    void onLoadFinished(std::function<void(const std::string& url)> finished) { finished_ = std::move(finished); }
    std::shared_ptr<GtkWebView> webView() const { return shown_.lock(); }

private:
    static void onLoadChanged(void* widget, int event, void* self);
    void attach(const std::shared_ptr<GtkWebView>& webView);
    void detach();

    GtkWindowHost& host_;
    std::weak_ptr<GtkWebView> shown_;
    unsigned long loadSignal_ = 0;
    std::function<void(const std::string&)> finished_;
};

}  // namespace platform::gtk
