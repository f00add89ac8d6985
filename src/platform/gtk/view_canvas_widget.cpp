/*
 * Defines a bare GTK widget type that hands its drawing and hit testing to a ViewCanvasClient.
 * newViewCanvas sets the client; detachViewCanvas clears it and queues a redraw, after which the
 * widget paints nothing and takes no points.
 */
#include "platform/gtk/view_canvas_widget.h"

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
    // With no client the widget reports no hit, so GTK passes the point to whatever lies below.
    return client && client->canvasTakesPoint(x, y);
}

void vorn_view_canvas_class_init(VornViewCanvasClass* klass) {
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->snapshot = snapshotCanvas;
    widget->contains = containsPoint;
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
    // Redrawn so content painted through the detached client no longer shows.
    gtk_widget_queue_draw(canvas);
}

}  // namespace platform::gtk
