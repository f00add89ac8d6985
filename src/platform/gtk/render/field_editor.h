#pragma once
// The GTK text entry for the text field that is first responder. While the field edits, the entry
// holds the keyboard focus and is drawn in the field's place within the painted tree, so views
// in front of the field cover it as well. The field stays the truth: the entry's own keys move its
// caret and selection, which the field follows, and every change the entry would make to its text is
// handed to the field's own entry points (replaceText, pressReturn) at the range it concerns, which
// ask the field's delegate, so length limits and other checks work as on the phone; then the entry
// shows the field's text and caret again.
#include <memory>
#include <optional>

#include "platform/base/geometry.h"
#include "platform/views/text_field.h"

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
    static void onSelectionMoved(GtkWidget* entry, void* property, void* self);
    static void onDeletingKeyDone(GtkWidget* entry, void* self);
    static void onDeletedFromCursor(GtkWidget* entry, int type, int count, void* self);
    static int onHeldDeletionDue(void* self);
    void show(const std::shared_ptr<TextField>& field);
    void place(const TextField& field);
    // The entry shows the field's text and selection. Each is written only where it differs, so that a
    // selection the player is extending with shift and the arrows keeps its direction.
    void showField(const TextField& field);
    // Typing or pasting over a selection reaches the entry as the selection's deletion followed by the
    // new text; the field takes the two as one edit of the selected range, as the phone asks its
    // delegate. So a deletion of exactly the selection waits for text that may follow it, and is made
    // alone once the key that caused it is done.
    void holdDeletion(TextRange range);
    void makeHeldDeletion();

    GtkWidget* entry_ = nullptr;
    Rect placement_;
    std::weak_ptr<TextField> field_;
    bool writing_ = false;  // the entry's text or selection is being set from the field
    std::optional<TextRange> heldDeletion_;
    unsigned heldDeletionSource_ = 0;  // the idle source that makes a held deletion no text followed
};

}  // namespace platform::gtk
