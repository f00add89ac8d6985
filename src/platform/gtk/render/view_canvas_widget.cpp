/*
 * Defines a private GTK widget type whose drawing, pointer picking and child placement are each
 * forwarded to a ViewCanvasClient pointer stored in the instance. That pointer is null from
 * instance init until newViewCanvas sets it, and null again after detachViewCanvas. Every
 * forwarding function checks it, so a canvas without a client draws nothing, contains no point and
 * gives its children an empty place. Children are added with setViewCanvasChild and unparented on
 * dispose.
 */
#include "platform/gtk/render/view_canvas_widget.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>

namespace {

struct VornViewCanvas {
    GtkWidget parent;
    platform::gtk::ViewCanvasClient* client;
};

struct VornViewCanvasClass {
    GtkWidgetClass parent;
};

G_DEFINE_TYPE(VornViewCanvas, vorn_view_canvas, GTK_TYPE_WIDGET)

VornViewCanvas* asCanvas(GtkWidget* widget) {
    return G_TYPE_CHECK_INSTANCE_CAST(widget, vorn_view_canvas_get_type(), VornViewCanvas);
}

void snapshotCanvas(GtkWidget* widget, GtkSnapshot* snapshot) {
    if (auto* client = asCanvas(widget)->client) client->snapshotCanvas(widget, snapshot);
}

gboolean containsPoint(GtkWidget* widget, double x, double y) {
    auto* client = asCanvas(widget)->client;
    // GTK asks this when picking the widget under the pointer. A false answer lets the point fall
    // through to the widgets beneath the canvas in the overlay.
    return client && client->canvasTakesPoint(x, y);
}

// A child gets its place from the client, never less than its minimum size.
void allocateCanvas(GtkWidget* widget, int, int, int) {
    auto* client = asCanvas(widget)->client;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        const platform::Rect place = client ? client->canvasChildPlace(child) : platform::Rect();
        // Sizes are rounded up and the origin truncated: a place at x 10.7 with width 80.2 gives x
        // 10 and width 81. If the client asks for width 80 but the child's minimum is 120, it gets
        // 120, and its minimum height is then measured for that width.
        int width = static_cast<int>(std::ceil(place.width())), height = static_cast<int>(std::ceil(place.height()));
        int minimum = 0;
        gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, nullptr, nullptr, nullptr);
        width = std::max(width, minimum);
        gtk_widget_measure(child, GTK_ORIENTATION_VERTICAL, width, &minimum, nullptr, nullptr, nullptr);
        height = std::max(height, minimum);
        const GtkAllocation allocation{static_cast<int>(place.x()), static_cast<int>(place.y()), width, height};
        gtk_widget_size_allocate(child, &allocation, -1);
    }
}

void disposeCanvas(GObject* object) {
    GtkWidget* widget = GTK_WIDGET(object);
    while (GtkWidget* child = gtk_widget_get_first_child(widget)) gtk_widget_unparent(child);
    G_OBJECT_CLASS(vorn_view_canvas_parent_class)->dispose(object);
}

void vorn_view_canvas_class_init(VornViewCanvasClass* klass) {
    G_OBJECT_CLASS(klass)->dispose = disposeCanvas;
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->snapshot = snapshotCanvas;
    widget->contains = containsPoint;
    widget->size_allocate = allocateCanvas;
}

void vorn_view_canvas_init(VornViewCanvas* canvas) { canvas->client = nullptr; }

}  // namespace

namespace platform::gtk {

GtkWidget* newViewCanvas(ViewCanvasClient* client) {
    GtkWidget* widget = GTK_WIDGET(g_object_new(vorn_view_canvas_get_type(), nullptr));
    asCanvas(widget)->client = client;
    return widget;
}

void detachViewCanvas(GtkWidget* canvas) {
    asCanvas(canvas)->client = nullptr;
    gtk_widget_queue_draw(canvas);
}

void setViewCanvasChild(GtkWidget* canvas, GtkWidget* child) {
    gtk_widget_set_can_target(child, FALSE);
    gtk_widget_set_parent(child, canvas);
}

}  // namespace platform::gtk
