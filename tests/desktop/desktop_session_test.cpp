// The desktop launch's life: the window's close ends the run and the application hears of it.
#include <memory>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/session/desktop_session.h"
#include "support/temp_dir.h"

namespace {

struct LifeCycle : platform::ApplicationDelegate {
    int terminated = 0;
    void willTerminate(platform::Application&) override { ++terminated; }
};

TEST(DesktopSession, ClosingTheWindowEndsTheRunAndTheApplicationIsToldItTerminates) {
    ASSERT_TRUE(platform::gtk::initializeDesktop()) << "no display";
    vorntest::TempDir storage{"vorn-desktop"};
    platform::gtk::DesktopOptions options;
    options.storageDir = storage.path();
    options.keychainService = "vorn-tarnu-desktop-test";
    auto session = std::make_unique<platform::gtk::DesktopSession>(std::move(options), "session test");
    auto life = std::make_shared<LifeCycle>();
    session->context().application().setDelegate(life);
    session->context().application().launch();
    EXPECT_EQ(session->context().mainScreen().bounds(), platform::Rect(0, 0, 375, 667)) << "the window is the screen";
    session->present();

    GtkWindow* window = GTK_WINDOW(session->window().window());
    session->context().runLoop().post([window] { gtk_window_close(window); });
    session->run();  // returns once the window is closed
    EXPECT_EQ(life->terminated, 1);
    EXPECT_EQ(session->context().application().state(), platform::ApplicationState::NotRunning);
    session.reset();  // the launch and the closed window go without complaint
}

}  // namespace
