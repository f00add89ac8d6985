#pragma once
// The desktop's picture of the key window's view tree, painted onto a canvas over the web widget;
// it also places the web widget by the web view's frame and keeps the field editor's entry in the
// edited field's place. Clicks come back as taps on the tree (Window::tap), typing through the
// field's own entry points.
//
// Nothing runs while nothing moves. The tree changes only in something the main loop runs (a
// task, a timer, a reply, an input event), so each time the loop has run something the renderer
// compares a fingerprint of what the tree would draw with the one on screen, and asks for a frame
// only when they differ. Only while an animation runs does it follow the frame clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/geometry.h"
#include "platform/gtk/render/field_editor.h"
#include "platform/gtk/render/loop_turn_watch.h"
#include "platform/gtk/render/text_layout_cache.h"
#include "platform/gtk/render/texture_cache.h"
#include "platform/gtk/render/view_canvas_widget.h"
#include "platform/gtk/render/web_view_slot.h"

namespace platform {
class Application;
class Window;
}  // namespace platform

namespace platform::gtk {

class GtkWindowHost;
struct PaintOptions;

class ViewRenderer : private ViewCanvasClient {
public:
    ViewRenderer(GtkWindowHost& host, Application& application);
    ~ViewRenderer() override;
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // Brings the screen up to date with the tree now, instead of after the loop's next task.
    void refresh();
    // Decodes the images and shapes the texts the tree shows now, so that the next frame only
    // draws; for the moment before the window is first shown.
    void prepareFrame();
    // A click of the pointer at `point` (window points), as the window's input delivers it: a tap
    // on whatever the tree has there. Returns whether a view took it.
    bool clickAt(Point point);

    // For tests: how many times the tree was painted, how many frames the renderer asked for
    // because the tree changed, and whether it follows the frame clock now (an animation runs).
    std::uint64_t paintCount() const { return paintCount_; }
    std::uint64_t frameRequests() const { return frameRequests_; }
    bool followsFrameClock() const { return tick_ != 0; }

    void onPageLoaded(std::function<void(const std::string& url)> loaded) {
        webSlot_.onLoadFinished(std::move(loaded));
    }
    WebViewSlot& webSlot() { return webSlot_; }
    FieldEditor& fieldEditor() { return editor_; }
    GtkWidget* canvas() const { return canvas_; }

private:
    void snapshotCanvas(GtkWidget* canvas, GtkSnapshot* snapshot) override;
    bool canvasTakesPoint(double x, double y) override;
    Rect canvasChildPlace(GtkWidget*) override { return editor_.placement(); }
    // Starts or stops following the frame clock.
    void followFrameClock(bool follow);
    static int onTick(GtkWidget* widget, void* clock, void* self);
    static int onPointerEvent(void* controller, void* event, void* self);
    std::shared_ptr<Window> window() const;
    // What every paint of the tree goes by: the edited field and the animation clock, now.
    PaintOptions paintOptions() const;

    GtkWindowHost& host_;
    Application& application_;
    TextureCache textures_;
    WebViewSlot webSlot_;
    GtkWidget* canvas_ = nullptr;
    TextLayoutCache texts_;
    FieldEditor editor_;
    std::unique_ptr<LoopTurnWatch> loopWatch_;  // checks the tree after each turn of the main loop
    unsigned tick_ = 0;
    void* pointer_ = nullptr;  // GtkEventController of the window's clicks
    std::uint64_t fingerprint_ = 0;
    std::uint64_t paintCount_ = 0;
    std::uint64_t frameRequests_ = 0;
    Point pressedAt_;
    bool pressed_ = false;
};

}  // namespace platform::gtk
