#pragma once
// The desktop's one window, the size of the phone's portrait screen in points. The web view is
// the overlay's main child; the native panels are drawn above it as overlay children.
#include <functional>
#include <string>

#include "platform/base/geometry.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkOverlay GtkOverlay;

namespace platform::gtk {

class GtkWebView;

class GtkWindowHost {
public:
    static constexpr Size kScreenSize{375, 667};

    explicit GtkWindowHost(const std::string& title, Size size = kScreenSize);  // GTK must be initialised
    ~GtkWindowHost();
    GtkWindowHost(const GtkWindowHost&) = delete;
    GtkWindowHost& operator=(const GtkWindowHost&) = delete;

    // Puts the web view under everything else in the window; the view stays owned by its caller.
    void setWebView(GtkWebView& webView);
    void present();
    // Runs when the player closes the window (after which the window is gone).
    void onClose(std::function<void()> closed) { closed_ = std::move(closed); }
    // Runs when the window becomes the one the desktop sends input to, and when it stops being it.
    void onActiveChanged(std::function<void(bool active)> changed) { activeChanged_ = std::move(changed); }

    GtkWidget* window() const { return window_; }
    GtkOverlay* overlay() const { return overlay_; }
    Size size() const { return size_; }

private:
    static int onCloseRequest(GtkWidget* window, void* self);
    static void onIsActive(GtkWidget* window, void* property, void* self);

    GtkWidget* window_ = nullptr;
    GtkOverlay* overlay_ = nullptr;
    Size size_;
    std::function<void()> closed_;
    std::function<void(bool)> activeChanged_;
};

}  // namespace platform::gtk
