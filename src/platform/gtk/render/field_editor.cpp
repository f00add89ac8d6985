/*
 * Ties one GTK text entry to the TextField that is the window's first responder. sync() picks the
 * field and styles, places and shows the entry for it, keeping text and selection in step. Insert
 * and delete signals from the entry are stopped and become replaceText calls on the field. The
 * field's result is written back while writing_ is set, so those writes are not taken as edits. A
 * deletion of exactly the selection is held until the next insert, the end of the deleting key, or
 * the next idle turn, so typing over a selection makes one replacement. Positions are converted
 * between GTK characters and the field's UTF-16 units.
 */
#include "platform/gtk/render/field_editor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include <gtk/gtk.h>

#include "platform/base/utf16.h"
#include "platform/gtk/render/view_canvas_widget.h"
#include "platform/gtk/render/view_geometry.h"
#include "platform/views/window.h"

namespace platform::gtk {

namespace {

// The field draws its own background and border; the entry only shows text and caret.
constexpr const char* kEntryStyle = "text.vorn-field { background: none; padding: 0; margin: 0; min-height: 0; }";

// Clamps a 0..1 colour component and scales it to Pango's 16-bit range: 0.5 gives 32767.
guint16 channel(double value) { return static_cast<guint16>(std::clamp(value, 0.0, 1.0) * 65535); }

float xAlign(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return 0.5f;
    case TextAlignment::Right:
        return 1.0f;
    // Natural, and every alignment not listed, starts at the left edge.
    default:
        return 0.0f;
    }
}

// GTK counts positions in characters, the field in UTF-16 units. A negative position is the end.
std::size_t unitsAt(std::string_view text, int position) {
    std::size_t units = 0;
    int seen = 0;
    for (const utf16::Character& c : utf16::characters(text)) {
        // Example: if the second character takes 2 units, position 2 gives 1 + 2 = 3. A negative
        // position never stops the loop, so it gives the whole text's units.
        if (position >= 0 && seen == position) break;
        units += c.units;
        ++seen;
    }
    return units;
}

int charactersAt(std::string_view text, std::size_t units) {
    std::size_t seen = 0;
    int characters = 0;
    for (const utf16::Character& c : utf16::characters(text)) {
        // A unit count inside a character rounds up past it: for characters of 1, 2 and 1 units, a
        // count of 2 gives 2 characters.
        if (seen >= units) break;
        seen += c.units;
        ++characters;
    }
    return characters;
}

TextRange unitRange(std::string_view text, int start, int end) {
    const std::size_t from = unitsAt(text, start), to = unitsAt(text, end);
    // The result is a location and length in units; an end of -1 runs to the end of the text.
    return {from, to - from};
}

std::string_view entryText(GtkWidget* entry) { return gtk_editable_get_text(GTK_EDITABLE(entry)); }

}  // namespace

FieldEditor::FieldEditor(GtkWidget* canvas) {
    entry_ = gtk_text_new();
    // Takes a reference of the editor's own, so the entry outlives its unparenting in the
    // destructor.
    g_object_ref_sink(entry_);
    gtk_widget_add_css_class(entry_, "vorn-field");
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kEntryStyle, -1);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_add_provider(gtk_widget_get_style_context(entry_), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_unref(css);
    gtk_editable_set_width_chars(GTK_EDITABLE(entry_), 0);  // as wide as the field, however narrow
    gtk_widget_set_visible(entry_, FALSE);
    g_signal_connect(entry_, "insert-text", G_CALLBACK(&FieldEditor::onInsert), this);
    g_signal_connect(entry_, "delete-text", G_CALLBACK(&FieldEditor::onDelete), this);
    g_signal_connect(entry_, "activate", G_CALLBACK(&FieldEditor::onActivate), this);
    g_signal_connect(entry_, "notify::cursor-position", G_CALLBACK(&FieldEditor::onSelectionMoved), this);
    g_signal_connect(entry_, "notify::selection-bound", G_CALLBACK(&FieldEditor::onSelectionMoved), this);
    // Once a deleting key is done, a deletion of the selection it caused is made: no text follows it.
    g_signal_connect_after(entry_, "backspace", G_CALLBACK(&FieldEditor::onDeletingKeyDone), this);
    g_signal_connect_after(entry_, "cut-clipboard", G_CALLBACK(&FieldEditor::onDeletingKeyDone), this);
    g_signal_connect_after(entry_, "delete-from-cursor", G_CALLBACK(&FieldEditor::onDeletedFromCursor), this);
    setViewCanvasChild(canvas, entry_);
}

FieldEditor::~FieldEditor() {
    // A pending idle source would call into the freed editor, so it is removed first; a held
    // deletion is dropped, not made.
    if (heldDeletionSource_) g_source_remove(heldDeletionSource_);
    g_signal_handlers_disconnect_by_data(entry_, this);
    if (gtk_widget_get_parent(entry_)) gtk_widget_unparent(entry_);
    g_object_unref(entry_);
}

const TextField* FieldEditor::field() const { return field_.lock().get(); }

void FieldEditor::sync(const Window* window) {
    makeHeldDeletion();
    std::shared_ptr<TextField> editing;
    // shared_from_this gives the field's own shared_ptr, so field_ can watch it weakly.
    if (TextField* field = window ? window->firstResponder() : nullptr)
        editing = std::static_pointer_cast<TextField>(field->shared_from_this());
    if (editing && windowAlphaOf(*editing) <= 0) editing.reset();  // a hidden field takes no typing
    // A change of field, including to none, only switches; show() already places the entry and
    // writes the text.
    if (editing != field_.lock()) {
        if (editing) {
            show(editing);
        } else {
            field_.reset();
            gtk_widget_set_visible(entry_, FALSE);
        }
        return;
    }
    if (!editing) return;
    place(*editing);
    // Secure entry may change while the field is being edited, so it is reapplied on every sync.
    gtk_text_set_visibility(GTK_TEXT(entry_), !editing->secureTextEntry());
    showField(*editing);
}

void FieldEditor::show(const std::shared_ptr<TextField>& field) {
    field_ = field;
    GtkText* text = GTK_TEXT(entry_);
    PangoAttrList* attributes = pango_attr_list_new();
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Sans");
    // The size is absolute, in Pango units: a 17-point font becomes 17 × 1024.
    pango_font_description_set_absolute_size(font, field->font().pointSize * PANGO_SCALE);
    pango_font_description_set_weight(font, field->font().bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
    pango_font_description_free(font);
    const Color color = field->textColor();
    // Only red, green and blue are applied; the colour's alpha is not.
    pango_attr_list_insert(attributes,
                           pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue)));
    gtk_text_set_attributes(text, attributes);
    pango_attr_list_unref(attributes);
    gtk_text_set_placeholder_text(text, field->placeholder() ? field->placeholder()->c_str() : nullptr);
    gtk_editable_set_alignment(GTK_EDITABLE(entry_), xAlign(field->textAlignment()));
    gtk_text_set_visibility(text, !field->secureTextEntry());
    place(*field);
    showField(*field);
    gtk_widget_set_visible(entry_, TRUE);
    // Not selecting the whole text, as a focused GTK entry would: the field's caret stays.
    gtk_text_grab_focus_without_selecting(text);
}

void FieldEditor::place(const TextField& field) {
    const Rect placement = textRectIn(field, windowFrameOf(field));
    if (placement == placement_) return;
    // The entry's allocation follows the field, so that an input method's window opens beside it.
    placement_ = placement;
    if (GtkWidget* canvas = gtk_widget_get_parent(entry_)) gtk_widget_queue_allocate(canvas);
}

void FieldEditor::showField(const TextField& field) {
    // While writing_ is set, onInsert, onDelete and onSelectionMoved let the entry's own changes
    // through instead of treating them as typing.
    writing_ = true;
    GtkEditable* entry = GTK_EDITABLE(entry_);
    // The text is set only when it differs, which spares the entry a delete and insert on every
    // sync.
    if (field.text() != entryText(entry_)) gtk_editable_set_text(entry, field.text().c_str());
    const TextRange selection = field.selectedRange();
    const int start = charactersAt(field.text(), selection.location);
    const int end = charactersAt(field.text(), selection.location + selection.length);
    int shownStart = 0, shownEnd = 0;
    gtk_editable_get_selection_bounds(entry, &shownStart, &shownEnd);
    // The selection is set only on a change, in characters, which spares the notifications that
    // follow it.
    if (shownStart != start || shownEnd != end) gtk_editable_select_region(entry, start, end);
    writing_ = false;
}

void FieldEditor::holdDeletion(TextRange range) {
    // A deletion that is already held is made first, so at most one is ever pending.
    makeHeldDeletion();
    heldDeletion_ = range;
    // A deletion the entry makes on its own, from its menu or a drag, is made once the loop turns.
    heldDeletionSource_ = g_idle_add_full(G_PRIORITY_HIGH, &FieldEditor::onHeldDeletionDue, this, nullptr);
}

int FieldEditor::onHeldDeletionDue(void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    // Zeroed first, because returning G_SOURCE_REMOVE removes the source and makeHeldDeletion must
    // not remove it again.
    self->heldDeletionSource_ = 0;
    self->makeHeldDeletion();
    return G_SOURCE_REMOVE;
}

void FieldEditor::makeHeldDeletion() {
    if (heldDeletionSource_) g_source_remove(std::exchange(heldDeletionSource_, 0));
    const std::optional<TextRange> range = std::exchange(heldDeletion_, std::nullopt);
    auto field = field_.lock();
    if (!range || !field) return;
    // The field decides the resulting text; showField then mirrors it, selection included.
    field->replaceText(*range, "");
    showField(*field);
}

void FieldEditor::onInsert(GtkWidget* entry, const char* text, int length, int* position, void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    if (self->writing_) return;
    // The entry never changes its own text: the insertion is stopped here and applied by the field
    // instead.
    g_signal_stop_emission_by_name(entry, "insert-text");
    auto field = self->field_.lock();
    if (!field) return;
    // The selection's deletion just before is part of this edit: the text takes the selected range.
    const TextRange range =
        std::exchange(self->heldDeletion_, std::nullopt).value_or(TextRange{unitsAt(entryText(entry), *position), 0});
    // The held deletion was consumed into this replacement, so its idle source has nothing left to
    // do.
    if (self->heldDeletionSource_) g_source_remove(std::exchange(self->heldDeletionSource_, 0));
    // A negative length means the text runs to its terminating nul.
    field->replaceText(range, std::string(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length)));
    self->showField(*field);
    // The entry puts its caret here once the insertion returns.
    const TextRange selection = field->selectedRange();
    *position = charactersAt(field->text(), selection.location + selection.length);
}

void FieldEditor::onDelete(GtkWidget* entry, int start, int end, void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    if (self->writing_) return;
    g_signal_stop_emission_by_name(entry, "delete-text");
    auto field = self->field_.lock();
    if (!field) return;
    const std::string_view shown = entryText(entry);
    // An end of -1 means the end of the text, counted in characters.
    if (end < 0) end = static_cast<int>(g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size())));
    if (start >= end) return;  // Delete at the end of the text: nothing to delete, nobody to ask
    const TextRange range = unitRange(shown, start, end);
    int selectionStart = 0, selectionEnd = 0;
    // Deleting exactly the selection may be the first half of typing over it, so it is held
    // instead of made.
    if (gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &selectionStart, &selectionEnd) &&
        selectionStart == start && selectionEnd == end) {
        self->holdDeletion(range);
        return;
    }
    // Any other deletion first completes a held one, keeping the edits in order.
    self->makeHeldDeletion();
    field->replaceText(range, "");
    self->showField(*field);
}

void FieldEditor::onSelectionMoved(GtkWidget* entry, void*, void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    auto field = self->field_.lock();
    // Moves caused by showField, and any that come after the field is gone, are ignored.
    if (self->writing_ || !field) return;
    int start = 0, end = 0;
    gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end);
    // GTK gives character positions, and the field takes them converted to units.
    field->setSelectedRange(unitRange(entryText(entry), start, end));
}

void FieldEditor::onDeletingKeyDone(GtkWidget*, void* data) { static_cast<FieldEditor*>(data)->makeHeldDeletion(); }

// delete-from-cursor carries extra arguments, so it needs its own handler, which has the same
// effect.
void FieldEditor::onDeletedFromCursor(GtkWidget* entry, int, int, void* data) { onDeletingKeyDone(entry, data); }

void FieldEditor::onActivate(GtkWidget*, void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    // Return reaches the field as pressReturn only while a field is still being edited.
    if (auto field = self->field_.lock()) field->pressReturn();
}

}  // namespace platform::gtk
