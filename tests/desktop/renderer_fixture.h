#pragma once
// The desktop window showing a plain view tree, without the client: a key window whose root
// controller's view the test fills, drawn by the renderer.
#include <memory>

#include "desktop_stage.h"
#include "platform/gtk/session/desktop_session.h"
#include "platform/views/view_controller.h"
#include "platform/views/window.h"
#include "png_pixels.h"

namespace desktoptest {

// A row of a table of what the window does at one of its points.
template <class Expected>
struct AtPoint {
    int x, y;
    Expected expected;
    const char* what;
};

class RendererTest : public SessionStage {
protected:
    RendererTest() {
        session = std::make_unique<platform::gtk::DesktopSession>(desktopOptions(), "renderer test");
        window = std::make_shared<platform::Window>(session->context().mainScreen().bounds());
        window->setBackgroundColor(platform::Color::white());
        controller = std::make_shared<platform::ViewController>();
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        session->present();
        waitFor([this] { return session->snapshotPng().has_value(); });
    }

    platform::View& root() { return *controller->view(); }
    platform::gtk::ViewRenderer& renderer() { return session->renderer(); }

    // The tree goes before its launch (the session, in the base).
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::ViewController> controller;
};

}  // namespace desktoptest
