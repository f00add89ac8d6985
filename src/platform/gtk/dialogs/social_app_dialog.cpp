/*
 * Shows one SocialAsk in a modal frame titled after the app. The frame holds a bold label for what
 * was asked, one wrapped plain label per detail as "name: value", and a right-aligned row with one
 * button per answer. Each button carries its answer's index as object data, so a single click
 * handler maps any button back to its answer; closing the window picks the last answer. choose()
 * hands the chosen answer's send to the callback at most once. The destructor disconnects every
 * handler before it destroys and releases the window.
 */
#include "platform/gtk/dialogs/social_app_dialog.h"

#include <gtk/gtk.h>

#include "platform/gtk/dialogs/modal_window.h"

namespace platform::gtk {

namespace {

constexpr int kDialogSpacing = 8;
constexpr int kWidth = 320;
constexpr int kTextWidthChars = 36;
constexpr const char* kAnswerIndexKey = "vorn-answer-index";

GtkWidget* plainLabel(const std::string& text) {
    // Plain text, never markup: link, title and description are the page's.
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    // Wrapping at about 36 characters, inside words if need be, keeps a long link from widening
    // the fixed-size window.
    gtk_label_set_max_width_chars(GTK_LABEL(label), kTextWidthChars);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

}  // namespace

SocialAppDialog::SocialAppDialog(GtkWidget* parent, SocialAsk ask, std::function<void(std::function<void()>)> chosen)
    : ask_(std::move(ask)), chosen_(std::move(chosen)) {
    const ModalWindow frame = makeModalWindow(GTK_WINDOW(parent), ask_.app.c_str(), kDialogSpacing);
    window_ = frame.window;
    GtkWidget* column = frame.column;
    // The width is fixed at 320; -1 leaves the height to the content.
    gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, -1);

    GtkWidget* asked = plainLabel(ask_.asked);
    PangoAttrList* bold = pango_attr_list_new();
    pango_attr_list_insert(bold, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    gtk_label_set_attributes(GTK_LABEL(asked), bold);
    // The label holds its own reference to the list, so this one is dropped.
    pango_attr_list_unref(bold);
    labels_.push_back(asked);
    for (const auto& [name, value] : ask_.details) labels_.push_back(plainLabel(name + ": " + value));
    for (GtkWidget* label : labels_) gtk_box_append(GTK_BOX(column), label);

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kDialogSpacing);
    gtk_widget_set_halign(row, GTK_ALIGN_END);
    gtk_widget_set_margin_top(row, kDialogSpacing);
    for (std::size_t i = 0; i < ask_.answers.size(); ++i) {
        GtkWidget* button = gtk_button_new_with_label(ask_.answers[i].title.c_str());
        // Only the index is stored, packed into the data pointer: the answers stay in ask_, and
        // onClicked looks the answer up again from there.
        g_object_set_data(G_OBJECT(button), kAnswerIndexKey, GSIZE_TO_POINTER(i));
        g_signal_connect(button, "clicked", G_CALLBACK(&SocialAppDialog::onClicked), this);
        gtk_box_append(GTK_BOX(row), button);
        buttons_.push_back(button);
    }
    gtk_box_append(GTK_BOX(column), row);

    g_signal_connect(window_, "close-request", G_CALLBACK(&SocialAppDialog::onCloseRequest), this);
    gtk_window_present(GTK_WINDOW(window_));
}

SocialAppDialog::~SocialAppDialog() {
    for (GtkWidget* button : buttons_) g_signal_handlers_disconnect_by_data(button, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_window_destroy(GTK_WINDOW(window_));
    g_object_unref(window_);
}

GtkWidget* SocialAppDialog::button(const std::string& title) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (ask_.answers[i].title == title) return buttons_[i];
    return nullptr;
}

std::vector<std::string> SocialAppDialog::texts() const {
    std::vector<std::string> shown;
    for (GtkWidget* label : labels_) shown.emplace_back(gtk_label_get_text(GTK_LABEL(label)));
    return shown;
}

void SocialAppDialog::onClicked(GtkWidget* button, void* self) {
    static_cast<SocialAppDialog*>(self)->choose(GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(button), kAnswerIndexKey)));
}

int SocialAppDialog::onCloseRequest(GtkWidget*, void* self) {
    auto* dialog = static_cast<SocialAppDialog*>(self);
    // With no answers, a close picks nothing; otherwise the last answer, the cancel by the ask's
    // convention, is chosen.
    if (!dialog->ask_.answers.empty()) dialog->choose(dialog->ask_.answers.size() - 1);
    return TRUE;  // the window goes with its owner
}

void SocialAppDialog::choose(std::size_t answer) {
    // Indexes out of range are ignored, and an empty chosen_ means an answer was already given.
    if (!chosen_ || answer >= ask_.answers.size()) return;
    // Taken out first: `chosen` may destroy this dialog, and only the first answer counts.
    std::function<void(std::function<void()>)> chosen = std::move(chosen_);
    chosen_ = nullptr;
    // The send is copied into chosen's by-value parameter before chosen runs, so it survives even
    // if chosen destroys the dialog and with it ask_.
    chosen(ask_.answers[answer].send);
}

}  // namespace platform::gtk
