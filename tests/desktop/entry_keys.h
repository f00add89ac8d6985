#pragma once
// Keys for a GTK text entry without a real keyboard: a key runs the entry's own binding for it (the
// one a key press would trigger: Left moves the caret, shift+Left selects, Delete deletes forward, ...)
// and typed text goes through the entry's input method, which commits it as it does for a key press.
#include <gtk/gtk.h>

namespace desktoptest {

struct EntryKey {
    guint keyval = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    const char* typed = nullptr;  // text typed instead of a bound key
};

inline EntryKey key(guint keyval) { return {keyval}; }
inline EntryKey shift(guint keyval) { return {keyval, GDK_SHIFT_MASK}; }
inline EntryKey control(guint keyval) { return {keyval, GDK_CONTROL_MASK}; }
inline EntryKey typed(const char* text) { return {0, GdkModifierType(0), text}; }

// Runs the widget's binding for the key; false when it has none.
bool runBinding(GtkEditable* entry, const EntryKey& key);
// The entry's input method commits `text`; false when the entry has no input method.
bool commitTyped(GtkEditable* entry, const char* text);

}  // namespace desktoptest
