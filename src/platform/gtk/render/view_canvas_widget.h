#pragma once
// The GTK widget the view tree is painted on. It lies over the web widget and takes the pointer
// only where a native view would take the touch, so the page gets every other click. It may hold
// a child widget (the field editor's entry), placed where the client says; the client draws it
// within its own picture, in the order it wants.
#include "platform/base/geometry.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkSnapshot GdkSnapshot;
typedef GdkSnapshot GtkSnapshot;

namespace platform::gtk {

class ViewCanvasClient {
public:
    virtual ~ViewCanvasClient() = default;
    virtual void snapshotCanvas(GtkWidget* canvas, GtkSnapshot* snapshot) = 0;
    // Whether the point (canvas coordinates) is on a native view that takes touches.
    virtual bool canvasTakesPoint(double x, double y) = 0;
    // Where a child of the canvas lies (canvas coordinates).
    virtual Rect canvasChildPlace(GtkWidget* child) = 0;
};

// A new floating widget that asks `client` (not owned) how to draw and where it takes the pointer.
GtkWidget* newViewCanvas(ViewCanvasClient* client);
// Called before the client goes: from then on the canvas draws nothing and takes no pointer.
void detachViewCanvas(GtkWidget* canvas);
// Makes `child` the canvas's child. The child takes no pointer: clicks are the tree's.
void setViewCanvasChild(GtkWidget* canvas, GtkWidget* child);

}  // namespace platform::gtk
