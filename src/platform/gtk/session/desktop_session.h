#pragma once
// One launch of the client on the desktop: the launch context of the desktop backend, the window
// the size of the phone's screen with the web widget and the rendered view tree over it, the
// hand-over of addresses to other programs, the photo album's pictures, and the sandbox store
// whose purchase sheets come up over the window. The application is active while the window is the
// one the desktop sends input to, and a later start on the same storage brings the window forward.
// The program and the desktop tests build it the same way.
//
//     DesktopSession session(options);   // GTK initialised, context current
//     session.context().application().setDelegate(delegate);
//     session.context().application().launch();
//     session.present();
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/render/gtk_window_host.h"
#include "platform/gtk/render/view_renderer.h"
#include "platform/gtk/session/desktop_social_apps.h"
#include "platform/gtk/session/gtk_platform.h"
#include "platform/gtk/session/picture_folder.h"
#include "platform/gtk/session/running_client.h"

namespace platform::gtk {

class DesktopSession {
public:
    // Throws StorageInUse, having touched no store, when another launch runs on the storage; a
    // later start there then hands over with bringRunningClientForward (running_client.h).
    explicit DesktopSession(DesktopOptions options, const std::string& title = "Vorn Tarnu");
    ~DesktopSession();  // the listener for later starts goes first, then the launch, then the window
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    LaunchContext& context() { return *context_; }
    GtkWindowHost& window() { return *window_; }
    ViewRenderer& renderer() { return *renderer_; }
    // The web view on screen; nullptr before the tree has one.
    std::shared_ptr<GtkWebView> webView() const { return renderer_->webSlot().webView(); }
    // The dialogs that stand in for the other apps.
    DesktopSocialApps& socialApps() { return *socialApps_; }

    // Where the photo album saves (default: the player's pictures folder).
    void setPictureFolder(std::filesystem::path folder) { pictureFolder_ = std::move(folder); }

    // Shows the window. A launched application stays active only if the window has the input now;
    // otherwise it becomes active when the window gets it.
    void present();
    // Runs the main loop until quit() or until the player closes the window (the application is
    // told it terminates then).
    void run();
    void quit();
    // What the window shows after the next frame, as PNG bytes at one pixel per point.
    std::optional<std::string> snapshotPng();

private:
    // The photo album's picture of a view of the key window (PNG); saved pictures go into the
    // player's pictures folder (picture_folder.h).
    std::string pictureOf(const View& view);
    // A later start on this storage asked for the window.
    void bringForward(const std::string& activationToken);
    // The application is active while its window is the one the desktop sends input to.
    void followWindowActivity(bool active);

    std::unique_ptr<GtkWindowHost> window_;
    std::unique_ptr<LaunchContext> context_;
    DesktopSocialApps* socialApps_ = nullptr;  // owned by the launch
    std::unique_ptr<ViewRenderer> renderer_;
    std::unique_ptr<RunningClientListener> laterStarts_;
    std::filesystem::path pictureFolder_ = pictureFolder();
    bool quit_ = false;
};

}  // namespace platform::gtk
