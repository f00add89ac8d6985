#include "platform/gtk/render/field_editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtk/gtk.h>

#include "platform/gtk/render/view_canvas_widget.h"
#include "platform/gtk/render/view_geometry.h"
#include "platform/views/text_field.h"
#include "platform/views/window.h"

namespace platform::gtk {

namespace {

// The field draws its own background and border; the entry only shows text and caret.
constexpr const char* kEntryStyle = "text.vorn-field { background: none; padding: 0; margin: 0; min-height: 0; }";

guint16 channel(double value) { return static_cast<guint16>(std::clamp(value, 0.0, 1.0) * 65535); }

float xAlign(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return 0.5f;
    case TextAlignment::Right:
        return 1.0f;
    default:
        return 0.0f;
    }
}

}  // namespace

FieldEditor::FieldEditor(GtkWidget* canvas) {
    entry_ = gtk_text_new();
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
    setViewCanvasChild(canvas, entry_);
}

FieldEditor::~FieldEditor() {
    g_signal_handlers_disconnect_by_data(entry_, this);
    if (gtk_widget_get_parent(entry_)) gtk_widget_unparent(entry_);
    g_object_unref(entry_);
}

const TextField* FieldEditor::field() const { return field_.lock().get(); }

void FieldEditor::sync(const Window* window) {
    std::shared_ptr<TextField> editing;
    if (TextField* field = window ? window->firstResponder() : nullptr)
        editing = std::static_pointer_cast<TextField>(field->shared_from_this());
    if (editing && windowAlphaOf(*editing) <= 0) editing.reset();  // a hidden field takes no typing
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
    gtk_text_set_visibility(GTK_TEXT(entry_), !editing->secureTextEntry());
    if (editing->text() != gtk_editable_get_text(GTK_EDITABLE(entry_))) showFieldText(*editing);
}

void FieldEditor::show(const std::shared_ptr<TextField>& field) {
    field_ = field;
    GtkText* text = GTK_TEXT(entry_);
    PangoAttrList* attributes = pango_attr_list_new();
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Sans");
    pango_font_description_set_absolute_size(font, field->font().pointSize * PANGO_SCALE);
    pango_font_description_set_weight(font, field->font().bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
    pango_font_description_free(font);
    const Color color = field->textColor();
    pango_attr_list_insert(attributes,
                           pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue)));
    gtk_text_set_attributes(text, attributes);
    pango_attr_list_unref(attributes);
    gtk_text_set_placeholder_text(text, field->placeholder() ? field->placeholder()->c_str() : nullptr);
    gtk_editable_set_alignment(GTK_EDITABLE(entry_), xAlign(field->textAlignment()));
    gtk_text_set_visibility(text, !field->secureTextEntry());
    place(*field);
    showFieldText(*field);
    gtk_widget_set_visible(entry_, TRUE);
    gtk_widget_grab_focus(entry_);
}

void FieldEditor::place(const TextField& field) {
    const Rect placement = textRectIn(field, windowFrameOf(field));
    if (placement == placement_) return;
    // The entry's allocation follows the field, so that an input method's window opens beside it.
    placement_ = placement;
    if (GtkWidget* canvas = gtk_widget_get_parent(entry_)) gtk_widget_queue_allocate(canvas);
}

void FieldEditor::showFieldText(const TextField& field) {
    writing_ = true;
    gtk_editable_set_text(GTK_EDITABLE(entry_), field.text().c_str());
    gtk_editable_set_position(GTK_EDITABLE(entry_), -1);
    writing_ = false;
}

void FieldEditor::onInsert(GtkWidget* entry, const char* text, int length, int* position, void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    if (self->writing_) return;
    g_signal_stop_emission_by_name(entry, "insert-text");
    auto field = self->field_.lock();
    if (!field) return;
    field->insertText(std::string(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length)));
    self->showFieldText(*field);
    *position = static_cast<int>(g_utf8_strlen(field->text().c_str(), -1));
}

void FieldEditor::onDelete(GtkWidget* entry, int start, int end, void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    if (self->writing_) return;
    g_signal_stop_emission_by_name(entry, "delete-text");
    auto field = self->field_.lock();
    if (!field) return;
    const int length = static_cast<int>(g_utf8_strlen(gtk_editable_get_text(GTK_EDITABLE(entry)), -1));
    if (end < 0) end = length;
    // The phone's keyboard deletes at the end only; a deletion elsewhere is refused.
    if (end == length)
        for (int i = start; i < end; ++i) field->deleteBackward();
    self->showFieldText(*field);
}

void FieldEditor::onActivate(GtkWidget*, void* data) {
    auto* self = static_cast<FieldEditor*>(data);
    if (auto field = self->field_.lock()) field->pressReturn();
}

}  // namespace platform::gtk
