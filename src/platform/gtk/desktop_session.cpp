/*
 * Wires one desktop launch together. The window is built first, then the launch context, whose
 * main screen takes the window's size at scale 1, then the URL opener and the renderer over the
 * window. run() turns the default GLib main context until quit() sets the flag, and closing the
 * window terminates the application before quitting.
 */
#include "platform/gtk/desktop_session.h"

#include <gtk/gtk.h>

#include "platform/gtk/desktop_url_opener.h"
#include "platform/gtk/window_snapshot.h"

namespace platform::gtk {

DesktopSession::DesktopSession(DesktopOptions options, const std::string& title)
    : window_(std::make_unique<GtkWindowHost>(title)) {
    context_ = std::make_unique<LaunchContext>(makeDesktopParts(std::move(options)));
    // The window is the screen; one pixel per point.
    context_->mainScreen().setSize(window_->size());
    context_->mainScreen().setScale(1);
    context_->application().setUrlOpener(desktopUrlOpener(*context_));
    renderer_ = std::make_unique<ViewRenderer>(*window_, context_->application());
    window_->onClose([this] {
        context_->application().terminate();
        quit();
    });
}

DesktopSession::~DesktopSession() {
    renderer_.reset();
    context_.reset();
}

void DesktopSession::present() {
    renderer_->refresh();
    window_->present();
}

void DesktopSession::run() {
    quit_ = false;
    while (!quit_) g_main_context_iteration(nullptr, TRUE);
}

void DesktopSession::quit() {
    quit_ = true;
    // Wakes an iteration blocked in run(), so the loop sees quit_ without waiting for another
    // event.
    g_main_context_wakeup(nullptr);
}

std::optional<std::string> DesktopSession::snapshotPng() {
    renderer_->refresh();
    return platform::gtk::snapshotPng(GTK_WIDGET(window_->overlay()));
}

}  // namespace platform::gtk
