#pragma once
// Pictures of what the window shows: the web page and the native views over it together.
#include <optional>
#include <string>

#include "platform/base/geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

// PNG bytes of what `widget` shows now, at one pixel per point: all of it, or `area` (in the
// widget's coordinates). Views changed since the last frame are drawn as they are now; nullopt when
// the widget is not on screen or waits for its layout (a frame later it can be taken).
std::optional<std::string> snapshotPng(GtkWidget* widget, std::optional<Rect> area = std::nullopt);

}  // namespace platform::gtk
