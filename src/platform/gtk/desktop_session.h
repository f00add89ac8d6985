#pragma once
// One launch of the client on the desktop: the launch context of the desktop backend, the window
// the size of the phone's screen with the web widget and the rendered view tree over it, and the
// hand-over of addresses to other programs. The program and the desktop tests build it the same way.
//
//     DesktopSession session(options);   // GTK initialised, context current
//     session.context().application().setDelegate(delegate);
//     session.context().application().launch();
//     session.present();
#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_window_host.h"
#include "platform/gtk/view_renderer.h"

namespace platform::gtk {

class DesktopSession {
public:
    explicit DesktopSession(DesktopOptions options, const std::string& title = "Vorn Tarnu");
    ~DesktopSession();  // the launch goes first, then the window
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    LaunchContext& context() { return *context_; }
    GtkWindowHost& window() { return *window_; }
    ViewRenderer& renderer() { return *renderer_; }
    // The web view on screen; nullptr before the tree has one.
    std::shared_ptr<GtkWebView> webView() const { return renderer_->webSlot().webView(); }

    void present();
    // Runs the main loop until quit() or until the player closes the window (the application is
    // told it terminates then).
    void run();
    void quit();
    // What the window shows now, as PNG bytes at one pixel per point.
    std::optional<std::string> snapshotPng();

private:
    std::unique_ptr<GtkWindowHost> window_;
    std::unique_ptr<LaunchContext> context_;
    std::unique_ptr<ViewRenderer> renderer_;
    bool quit_ = false;
};

}  // namespace platform::gtk
