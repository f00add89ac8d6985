#pragma once
// The desktop's picture of the key window's view tree. On every frame of the window it looks
// whether anything the tree shows has changed (a fingerprint of what would be drawn) and then
// repaints the views onto a canvas over the web widget; it places the web widget by the web view's
// frame and keeps a text entry over the editing field. Clicks come back as taps on the tree
// (Window::tap), typing through the field's own entry points.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/gtk/field_editor.h"
#include "platform/gtk/texture_cache.h"
#include "platform/gtk/view_canvas_widget.h"
#include "platform/gtk/web_view_slot.h"

namespace platform {
class Application;
class Window;
}  // namespace platform

namespace platform::gtk {

class GtkWindowHost;

class ViewRenderer : private ViewCanvasClient {
public:
    ViewRenderer(GtkWindowHost& host, Application& application);
    ~ViewRenderer() override;
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // Brings the screen up to date with the tree now, instead of at the next frame.
    void refresh();
    // A click of the pointer at `point` (window points), as the window's input delivers it: a tap
    // on whatever the tree has there. Returns whether a view took it.
    bool clickAt(Point point);
    // How many times the tree was painted; a test can tell whether a change reached the screen.
    std::uint64_t paintCount() const { return paintCount_; }

    void onPageLoaded(std::function<void(const std::string& url)> loaded) { webSlot_.onLoadFinished(std::move(loaded)); }
    WebViewSlot& webSlot() { return webSlot_; }
    FieldEditor& fieldEditor() { return editor_; }
    GtkWidget* canvas() const { return canvas_; }

private:
    void snapshotCanvas(GtkWidget* canvas, GtkSnapshot* snapshot) override;
    bool canvasTakesPoint(double x, double y) override;
    static int onTick(GtkWidget* widget, void* clock, void* self);
    static int onPointerEvent(void* controller, void* event, void* self);
    std::shared_ptr<Window> window() const;

    GtkWindowHost& host_;
    Application& application_;
    TextureCache textures_;
    WebViewSlot webSlot_;
    GtkWidget* canvas_ = nullptr;
    FieldEditor editor_;
    unsigned tick_ = 0;
    void* pointer_ = nullptr;  // GtkEventController of the window's clicks
    std::uint64_t fingerprint_ = 0;
    std::uint64_t paintCount_ = 0;
    Point pressedAt_;
    bool pressed_ = false;
};

}  // namespace platform::gtk
