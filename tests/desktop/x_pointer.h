#pragma once
// The pointer of the X display the tests run on (Xvfb), pressed through the X server's test
// extension: the window and the web engine take it as a player's own input, which a click made
// inside the program is not (the engine's own menu and a page's fullscreen answer only to real
// input).
typedef struct _GtkWidget GtkWidget;

namespace desktoptest {

enum class PointerButton : unsigned { Primary = 1, Secondary = 3 };

// Moves the pointer to the point (x, y) of `widget` and clicks `button` there; false when the
// display is not X11 or offers no test extension.
bool clickWithThePointer(GtkWidget* widget, double x, double y, PointerButton button);

}  // namespace desktoptest
