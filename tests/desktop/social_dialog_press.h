#pragma once
// Pressing a button of the open stand-in dialog the way a click does (gtk_widget_activate: GTK
// plays the press and emits "clicked" a moment later, from the main loop), then waiting until the
// dialog has answered: the next waiting request shows, or no dialog is left.
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/session/desktop_social_apps.h"
#include "platform/runtime/run_loop.h"

namespace desktoptest {

inline ::testing::AssertionResult pressDialogButton(platform::gtk::DesktopSocialApps& apps, platform::RunLoop& loop,
                                                    const std::string& title) {
    platform::gtk::SocialAppDialog* open = apps.openDialog();
    if (!open) return ::testing::AssertionFailure() << "no dialog is open";
    GtkWidget* button = open->button(title);
    if (!button) return ::testing::AssertionFailure() << "the dialog has no button " << title;
    const std::size_t waiting = apps.waitingCount();
    gtk_widget_activate(button);
    const bool answered =
        loop.runUntil([&] { return waiting > 0 ? apps.waitingCount() < waiting : apps.openDialog() == nullptr; }, 30);
    if (!answered) return ::testing::AssertionFailure() << "pressing " << title << " did not answer";
    return ::testing::AssertionSuccess();
}

}  // namespace desktoptest
