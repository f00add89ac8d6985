#pragma once
// Pictures of what the window shows: the web page and the native views over it together.
#include <optional>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

// PNG bytes of what `widget` shows now, at one pixel per point; nullopt when it is not on screen.
std::optional<std::string> snapshotPng(GtkWidget* widget);

}  // namespace platform::gtk
