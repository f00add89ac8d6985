#include "x_pointer.h"

#include <gtk/gtk.h>

#include <X11/extensions/XTest.h>
#include <gdk/x11/gdkx.h>

namespace desktoptest {

bool clickWithThePointer(GtkWidget* widget, double x, double y, PointerButton button) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (!GDK_IS_X11_DISPLAY(display)) return false;
    ::Display* xDisplay = gdk_x11_display_get_xdisplay(display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(xDisplay, &event, &error, &major, &minor)) return false;

    // From the widget to its surface, then to the screen.
    GtkNative* native = gtk_widget_get_native(widget);
    double nativeX = 0, nativeY = 0, surfaceX = 0, surfaceY = 0;
    if (!native || !gtk_widget_translate_coordinates(widget, GTK_WIDGET(native), x, y, &nativeX, &nativeY))
        return false;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    ::Window child = 0;
    int screenX = 0, screenY = 0;
    if (!XTranslateCoordinates(xDisplay, gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                               DefaultRootWindow(xDisplay), static_cast<int>(nativeX + surfaceX),
                               static_cast<int>(nativeY + surfaceY), &screenX, &screenY, &child))
        return false;

    // The pointer goes back where it was: left over a web view, it would feed the engine pointer
    // events in the tests that come after.
    ::Window root = 0;
    int wasX = 0, wasY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    const bool known =
        XQueryPointer(xDisplay, DefaultRootWindow(xDisplay), &root, &child, &wasX, &wasY, &windowX, &windowY, &mask);
    const auto number = static_cast<unsigned>(button);
    XTestFakeMotionEvent(xDisplay, -1, screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(xDisplay, number, True, CurrentTime);
    XTestFakeButtonEvent(xDisplay, number, False, CurrentTime);
    if (known) XTestFakeMotionEvent(xDisplay, -1, wasX, wasY, CurrentTime);
    XFlush(xDisplay);
    return true;
}

}  // namespace desktoptest
