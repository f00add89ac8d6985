#pragma once
// The desktop window showing a plain view tree, without the client: a key window whose root
// controller's view the test fills, drawn by the renderer.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/gtk/session/desktop_session.h"
#include "platform/views/view_controller.h"
#include "platform/views/window.h"
#include "png_pixels.h"
#include "support/temp_dir.h"

namespace desktoptest {

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::gtk::initializeDesktop()) << "no display"; }

    RendererTest() {
        platform::gtk::DesktopOptions options;
        options.storageDir = storage.path() / "storage";
        options.keychainService = "vorn-tarnu-desktop-test";
        session = std::make_unique<platform::gtk::DesktopSession>(std::move(options), "renderer test");
        window = std::make_shared<platform::Window>(session->context().mainScreen().bounds());
        window->setBackgroundColor(platform::Color::white());
        controller = std::make_shared<platform::ViewController>();
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        session->present();
        waitFor([this] { return session->snapshotPng().has_value(); });
    }
    ~RendererTest() override {
        // The tree goes before its launch.
        controller.reset();
        window.reset();
        session.reset();
    }

    platform::View& root() { return *controller->view(); }
    bool waitFor(const std::function<bool()>& done, double seconds = 20) {
        return session->context().runLoop().runUntil(done, seconds);
    }
    PngPixels picture() { return PngPixels(session->snapshotPng().value_or("")); }
    platform::gtk::ViewRenderer& renderer() { return session->renderer(); }

    vorntest::TempDir storage{"vorn-desktop"};
    std::unique_ptr<platform::gtk::DesktopSession> session;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::ViewController> controller;
};

}  // namespace desktoptest
