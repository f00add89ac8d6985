#pragma once
// What the desktop tests' stages share on top of the test stage: the display, opened once for the
// suite, and a launch's options that keep the stores in the stage's storage and the secrets under
// the tests' own keychain service. SessionStage adds the launch the program makes and its picture.
#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "platform/gtk/session/desktop_session.h"
#include "png_pixels.h"
#include "support/stage.h"

namespace desktoptest {

class DesktopStage : public ::testing::Test, public vorntest::Stage {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::gtk::initializeDesktop()) << "no display"; }

    explicit DesktopStage(std::optional<maker::StandInOptions> server = std::nullopt) : Stage(std::move(server)) {}

    platform::gtk::DesktopOptions desktopOptions() const {
        platform::gtk::DesktopOptions options;
        options.storageDir = storageDir();
        options.keychainService = "vorn-tarnu-desktop-test";
        return options;
    }
};

// A desktop stage whose launch is a desktop session (the window and its run loop), made by the test.
class SessionStage : public DesktopStage {
protected:
    using DesktopStage::DesktopStage;

    platform::RunLoop& runLoop() override { return session->context().runLoop(); }
    // A picture of the window as it shows now.
    PngPixels picture() { return PngPixels(session->snapshotPng().value_or("")); }

    std::unique_ptr<platform::gtk::DesktopSession> session;
};

}  // namespace desktoptest
