#pragma once
// The GTK text entry for the text field that is first responder. While the field edits, the entry
// holds the keyboard focus and is drawn in the field's place within the painted tree, so views
// in front of the field cover it as well. The field stays the truth: every key the entry gets is
// handed to the field's own entry points (insertText, deleteBackward, pressReturn), which ask the
// field's delegate, so length limits and other checks work as on the phone; then the entry shows
// the field's text again. Like the phone's keyboard, it edits at the end of the text.
#include <memory>

#include "platform/base/geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {
class TextField;
class Window;
}  // namespace platform

namespace platform::gtk {

class FieldEditor {
public:
    // The entry becomes the child of `canvas`, the widget the tree is painted on.
    explicit FieldEditor(GtkWidget* canvas);
    ~FieldEditor();
    FieldEditor(const FieldEditor&) = delete;
    FieldEditor& operator=(const FieldEditor&) = delete;

    // Follows the window's first responder: shows the entry for it, or hides the entry.
    void sync(const Window* window);
    // The field the entry shows now; nullptr when hidden.
    const TextField* field() const;
    // Where the entry's text shows, in window points (the field's text area); empty when hidden.
    Rect placement() const { return field() ? placement_ : Rect(); }
    GtkWidget* widget() const { return entry_; }

private:
    static void onInsert(GtkWidget* entry, const char* text, int length, int* position, void* self);
    static void onDelete(GtkWidget* entry, int start, int end, void* self);
    static void onActivate(GtkWidget* entry, void* self);
    void show(const std::shared_ptr<TextField>& field);
    void place(const TextField& field);
    // The entry shows the field's text with the caret at the end.
    void showFieldText(const TextField& field);

    GtkWidget* entry_ = nullptr;
    Rect placement_;
    std::weak_ptr<TextField> field_;
    bool writing_ = false;  // the entry's text is being set from the field
};

}  // namespace platform::gtk
