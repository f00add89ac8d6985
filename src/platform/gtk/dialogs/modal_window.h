#pragma once
// The frame of the small windows that stand in for other programs over the client's window (the
// store's purchase sheet, the other apps): a fixed-size modal window with a padded column.
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace platform::gtk {

struct ModalWindow {
    GtkWidget* window;  // holds one reference of its own; release with gtk_window_destroy, g_object_unref
    GtkWidget* column;  // the vertical box to fill
};

// A new modal window over `parent` (none: a free-standing one); shown by gtk_window_present.
ModalWindow makeModalWindow(GtkWindow* parent, const char* title, int spacing);

}  // namespace platform::gtk
