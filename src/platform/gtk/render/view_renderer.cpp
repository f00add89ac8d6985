/*
 * Keeps a GTK canvas over the host's overlay in step with the application's key window; the
 * renderer is the canvas's client, so GTK calls back into it to draw, pick points and place the
 * editor's entry. Each refresh, run after main-loop turns and on frame-clock ticks while something
 * moves, syncs the web slot and editor. It then paints the tree into a fingerprint canvas and
 * queues a draw only when the fingerprint changed. The real draw paints the tree again through a
 * snapshot canvas sharing the caches that prepareFrame fills ahead. Primary-button clicks are read
 * in the capture phase and become taps.
 */
#include "platform/gtk/render/view_renderer.h"

#include <cmath>

#include <gtk/gtk.h>

#include "platform/gtk/render/fingerprint_canvas.h"
#include "platform/gtk/render/gtk_window_host.h"
#include "platform/gtk/render/snapshot_canvas.h"
#include "platform/gtk/render/view_painter.h"
#include "platform/gtk/render/warming_canvas.h"
#include "platform/views/animation.h"
#include "platform/views/application.h"
#include "platform/views/window.h"
#include "platform/web/web_view.h"

namespace platform::gtk {

namespace {

// A press and release further apart than this are a drag, not a tap.
constexpr double kTapSlop = 10;

GtkWidget* addCanvas(GtkOverlay* overlay, ViewCanvasClient* client) {
    GtkWidget* canvas = newViewCanvas(client);
    // Filling both axes stretches the canvas over the whole overlay, so its coordinates are the
    // overlay's.
    gtk_widget_set_halign(canvas, GTK_ALIGN_FILL);
    gtk_widget_set_valign(canvas, GTK_ALIGN_FILL);
    gtk_overlay_add_overlay(overlay, canvas);
    return canvas;
}

// The view itself counts, so a hit on the web view is inside it.
bool insideWebView(const View* view) {
    for (; view; view = view->superview())
        if (dynamic_cast<const WebView*>(view)) return true;
    return false;
}

}  // namespace

// Members are built in declaration order, so canvas_ exists before texts_ and editor_, which take
// it.
ViewRenderer::ViewRenderer(GtkWindowHost& host, Application& application)
    : host_(host),
      application_(application),
      webSlot_(host),
      canvas_(addCanvas(host.overlay(), this)),
      texts_(canvas_),
      editor_(canvas_) {
    GtkEventController* pointer = gtk_event_controller_legacy_new();
    // Capture: the window sees each click before the canvas, the entry or the page takes it.
    gtk_event_controller_set_propagation_phase(pointer, GTK_PHASE_CAPTURE);
    g_signal_connect(pointer, "event", G_CALLBACK(&ViewRenderer::onPointerEvent), this);
    gtk_widget_add_controller(GTK_WIDGET(host.overlay()), pointer);
    pointer_ = pointer;
    loopWatch_ = std::make_unique<LoopTurnWatch>([this] { refresh(); });
    refresh();
}

ViewRenderer::~ViewRenderer() {
    // The loop watch and tick stop first, so no refresh runs during teardown. The canvas is then
    // detached, so GTK stops calling this client before the canvas leaves the overlay.
    loopWatch_.reset();
    followFrameClock(false);
    gtk_widget_remove_controller(GTK_WIDGET(host_.overlay()), GTK_EVENT_CONTROLLER(pointer_));
    detachViewCanvas(canvas_);
    gtk_overlay_remove_overlay(host_.overlay(), canvas_);
}

std::shared_ptr<Window> ViewRenderer::window() const { return application_.keyWindowPtr(); }

PaintOptions ViewRenderer::paintOptions() const { return {editor_.field(), animationClockNow()}; }

void ViewRenderer::refresh() {
    std::shared_ptr<Window> window = this->window();
    webSlot_.sync(window.get());
    editor_.sync(window.get());
    FingerprintCanvas fingerprint;
    ViewPainter painter(fingerprint, paintOptions());
    if (window) painter.paintWindow(*window);
    // Runs on every refresh, changed or not, so the clock is followed exactly while the painted
    // tree reports motion.
    followFrameClock(painter.sawMotion());
    // An unchanged fingerprint means the screen already shows this picture, so no frame is asked
    // for.
    if (fingerprint.fingerprint() == fingerprint_) return;
    fingerprint_ = fingerprint.fingerprint();
    ++frameRequests_;
    gtk_widget_queue_draw(canvas_);
}

void ViewRenderer::prepareFrame() {
    std::shared_ptr<Window> window = this->window();
    if (!window) return;
    WarmingCanvas warming(textures_, texts_);
    ViewPainter(warming, paintOptions()).paintWindow(*window);
}

void ViewRenderer::snapshotCanvas(GtkWidget* canvas, GtkSnapshot* snapshot) {
    std::shared_ptr<Window> window = this->window();
    if (!window) return;
    const Size size = host_.size();
    SnapshotCanvas drawing(snapshot, canvas, textures_, texts_, Rect(0, 0, size.width, size.height), editor_.widget());
    ViewPainter(drawing, paintOptions()).paintWindow(*window);
    texts_.sweep();
    ++paintCount_;
}

void ViewRenderer::followFrameClock(bool follow) {
    // tick_ is nonzero exactly while the clock is followed, so repeated calls with the same wish
    // do nothing.
    if (follow == (tick_ != 0)) return;
    if (!follow) {
        gtk_widget_remove_tick_callback(canvas_, tick_);
        tick_ = 0;
        return;
    }
    tick_ = gtk_widget_add_tick_callback(
        canvas_, [](GtkWidget* widget, GdkFrameClock* clock, gpointer self) { return onTick(widget, clock, self); },
        this, nullptr);
}

bool ViewRenderer::canvasTakesPoint(double x, double y) {
    std::shared_ptr<Window> window = this->window();
    if (!window) return false;
    // A point on a view inside a web view is refused, so it reaches the web widget under the
    // canvas.
    const View* hit = window->hitTest({x, y});
    return hit && !insideWebView(hit);
}

bool ViewRenderer::clickAt(Point point) {
    std::shared_ptr<Window> window = this->window();
    return window && window->tap(point);
}

int ViewRenderer::onTick(GtkWidget*, void*, void* self) {
    // The refresh removes this callback once nothing moves any more.
    static_cast<ViewRenderer*>(self)->refresh();
    return G_SOURCE_CONTINUE;
}

int ViewRenderer::onPointerEvent(void* controller, void* data, void* selfData) {
    auto* self = static_cast<ViewRenderer*>(selfData);
    auto* event = static_cast<GdkEvent*>(data);
    const GdkEventType type = gdk_event_get_event_type(event);
    // Only presses and releases of the primary button count; everything else passes untouched.
    if ((type != GDK_BUTTON_PRESS && type != GDK_BUTTON_RELEASE) || gdk_button_event_get_button(event) != 1)
        return GDK_EVENT_PROPAGATE;
    // From the surface's coordinates to the overlay's, which are the window's points.
    GtkWidget* overlay = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(controller));
    GtkNative* native = gtk_widget_get_native(overlay);
    double x = 0, y = 0, dx = 0, dy = 0, ox = 0, oy = 0;
    gdk_event_get_position(event, &x, &y);
    gtk_native_get_surface_transform(native, &dx, &dy);
    // If the point cannot be brought into the overlay's coordinates, the event passes unread.
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(native), overlay, x - dx, y - dy, &ox, &oy))
        return GDK_EVENT_PROPAGATE;
    if (type == GDK_BUTTON_PRESS) {
        self->pressed_ = true;
        self->pressedAt_ = {ox, oy};
    } else if (self->pressed_) {
        self->pressed_ = false;
        // The tap lands at the press point. A press at (100, 100) and release at (106, 108) are 10
        // apart, a tap; a release at (108, 108) is about 11.3 away, no tap. A release without a
        // recorded press does nothing.
        if (std::hypot(ox - self->pressedAt_.x, oy - self->pressedAt_.y) <= kTapSlop) self->clickAt(self->pressedAt_);
    }
    // The click goes on to whatever lies there: the page gets its own clicks.
    return GDK_EVENT_PROPAGATE;
}

}  // namespace platform::gtk
