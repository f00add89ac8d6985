#include "platform/gtk/session/desktop_session.h"

#include <gtk/gtk.h>

#include "platform/gtk/render/view_geometry.h"
#include "platform/gtk/render/window_snapshot.h"
#include "platform/gtk/session/desktop_url_opener.h"
#include "platform/gtk/session/first_frame_trace.h"
#include "platform/gtk/session/picture_folder.h"
#include "platform/gtk/session/sandbox_store.h"
#include "platform/runtime/log.h"
#include "platform/store/store_catalogue.h"
#include "platform/views/window.h"

namespace platform::gtk {

namespace {

// A frame comes about sixty times a second; this is only a bound for a window that never draws.
constexpr double kFrameWaitSeconds = 2;

}  // namespace

DesktopSession::DesktopSession(DesktopOptions options, const std::string& title)
    : window_(std::make_unique<GtkWindowHost>(title)) {
    std::optional<std::vector<Product>> storeProducts = std::move(options.storeProducts);
    LaunchContext::Parts parts = makeDesktopParts(std::move(options));
    if (parts.storageLock)
        laterStarts_ = std::make_unique<RunningClientListener>(
            parts.storageLock->key(), [this](const std::string& activationToken) { bringForward(activationToken); });
    if (!storeProducts) storeProducts = loadStoreCatalogue(parts.resourceDir / kStoreCatalogueFile);
    parts.store =
        std::make_unique<SandboxStore>(*parts.runLoop, std::move(*storeProducts), GTK_WINDOW(window_->window()));
    parts.drawPicture = [this](View& view) { return pictureOf(view); };
    parts.keepPicture = [this](const Picture& picture) {
        return !picture.png.empty() && savePicture(picture.png, pictureFolder_).has_value();
    };
    auto socialApps = std::make_shared<DesktopSocialApps>(window_->window());
    socialApps_ = socialApps.get();
    parts.socialApps = std::move(socialApps);
    context_ = std::make_unique<LaunchContext>(std::move(parts));
    // The window is the screen; one pixel per point.
    context_->mainScreen().setSize(window_->size());
    context_->mainScreen().setScale(1);
    // No on-screen keyboard covers the window: typing comes from the desktop's keyboard, so the
    // keyboard the system hears of takes no room and nothing moves out of its way.
    context_->application().keyboard().setHeight(0);
    context_->application().setUrlOpener(desktopUrlOpener(*context_));
    renderer_ = std::make_unique<ViewRenderer>(*window_, context_->application());
    window_->onActiveChanged([this](bool active) { followWindowActivity(active); });
    window_->onClose([this] {
        context_->application().terminate();
        quit();
    });
}

DesktopSession::~DesktopSession() {
    laterStarts_.reset();
    window_->onActiveChanged(nullptr);
    renderer_.reset();
    context_.reset();
}

void DesktopSession::present() {
    FirstFrameTrace trace;
    renderer_->refresh();
    // Images decoded and texts shaped now, so the first frame only draws them.
    renderer_->prepareFrame();
    trace.prepared();
    window_->present();
    trace.presented(window_->window());
    // The launch made the application active, but the window has the input only once the desktop
    // gives it: until then it is inactive, and the session's idle is not held off.
    followWindowActivity(gtk_window_is_active(GTK_WINDOW(window_->window())));
}

void DesktopSession::bringForward(const std::string& activationToken) {
    log("another start on this storage: the window is brought forward");
    if (!activationToken.empty()) gtk_window_set_startup_id(GTK_WINDOW(window_->window()), activationToken.c_str());
    window_->present();
}

void DesktopSession::followWindowActivity(bool active) {
    // Only between active and inactive: the launch itself, the background and the end are the
    // life cycle's own steps.
    Application& application = context_->application();
    if (active && application.state() == ApplicationState::Inactive) application.becomeActive();
    else if (!active && application.state() == ApplicationState::Active) application.resignActive();
}

void DesktopSession::run() {
    quit_ = false;
    while (!quit_) g_main_context_iteration(nullptr, TRUE);
}

void DesktopSession::quit() {
    quit_ = true;
    g_main_context_wakeup(nullptr);
}

std::string DesktopSession::pictureOf(const View& view) {
    // Taken at once, inside the caller: the loop must not run here, so a view whose layout is
    // still pending gives no pixels (the album keeps the picture's texts all the same).
    if (!renderer_ || view.window() != context_->application().keyWindow()) return {};
    renderer_->refresh();
    return platform::gtk::snapshotPng(GTK_WIDGET(window_->overlay()), windowFrameOf(view)).value_or("");
}

std::optional<std::string> DesktopSession::snapshotPng() {
    renderer_->refresh();
    // The picture is taken after the next frame, whose layout places what changed since the last.
    GtkWidget* overlay = GTK_WIDGET(window_->overlay());
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(overlay)) {
        bool painted = false;
        const gulong signal =
            g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }), &painted);
        gtk_widget_queue_draw(overlay);
        context_->runLoop().runUntil([&] { return painted; }, kFrameWaitSeconds);
        g_signal_handler_disconnect(clock, signal);
    }
    return platform::gtk::snapshotPng(overlay);
}

}  // namespace platform::gtk
