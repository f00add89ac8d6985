/*
 * Builds the sandbox purchase sheet and reports the player's choice. The constructor fills a modal
 * frame with the title, an optional description and the price line, then adds a right-aligned
 * cancel/confirm row. It connects both buttons and the window's close request to static
 * trampolines and presents the window. Every trampoline ends in decide(), which hands out the
 * stored Decision at most once and hides the window before calling it. The destructor disconnects
 * the handlers before it destroys and releases the window, so no later signal reaches a freed
 * sheet.
 */
#include "platform/gtk/dialogs/purchase_sheet.h"

#include <utility>

#include <gtk/gtk.h>

#include "platform/gtk/dialogs/modal_window.h"

namespace platform::gtk {

namespace {

constexpr int kSheetSpacing = 10;

// "6 CNY"; "6 CNY × 2" when more than one is bought.
std::string priceLine(const Product& product, int quantity) {
    std::string line = product.price + " " + product.currencyCode;
    // For example, price "6", code "CNY" and quantity 3 give "6 CNY × 3"; a quantity of 1 or less
    // adds nothing.
    if (quantity > 1) line += " × " + std::to_string(quantity);
    return line;
}

// Plain text, never markup: the catalogue's texts are shown as they are.
GtkWidget* label(const std::string& text, const char* cssClass) {
    GtkWidget* widget = gtk_label_new(text.c_str());
    gtk_label_set_wrap(GTK_LABEL(widget), TRUE);
    if (cssClass) gtk_widget_add_css_class(widget, cssClass);
    return widget;
}

}  // namespace

PurchaseSheet::PurchaseSheet(GtkWindow* parent, const Product& product, int quantity, Decision decided)
    : productIdentifier_(product.productIdentifier), decided_(std::move(decided)) {
    const ModalWindow frame = makeModalWindow(parent, "Sandbox purchase", kSheetSpacing);
    window_ = frame.window;
    GtkWidget* box = frame.column;
    title_ = label(product.localizedTitle, "title-2");
    price_ = label(priceLine(product, quantity), "title-3");
    gtk_box_append(GTK_BOX(box), title_);
    if (!product.localizedDescription.empty())
        gtk_box_append(GTK_BOX(box), label(product.localizedDescription, nullptr));
    gtk_box_append(GTK_BOX(box), price_);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSheetSpacing);
    gtk_widget_set_halign(buttons, GTK_ALIGN_END);
    cancel_ = gtk_button_new_with_label("cancel");
    confirm_ = gtk_button_new_with_label("confirm");
    gtk_widget_add_css_class(confirm_, "suggested-action");
    gtk_box_append(GTK_BOX(buttons), cancel_);
    gtk_box_append(GTK_BOX(buttons), confirm_);
    gtk_box_append(GTK_BOX(box), buttons);

    g_signal_connect(confirm_, "clicked", G_CALLBACK(&PurchaseSheet::onConfirm), this);
    g_signal_connect(cancel_, "clicked", G_CALLBACK(&PurchaseSheet::onCancel), this);
    g_signal_connect(window_, "close-request", G_CALLBACK(&PurchaseSheet::onCloseRequest), this);
    gtk_window_present(GTK_WINDOW(window_));
}

PurchaseSheet::~PurchaseSheet() {
    g_signal_handlers_disconnect_by_data(confirm_, this);
    g_signal_handlers_disconnect_by_data(cancel_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_window_destroy(GTK_WINDOW(window_));
    // Drops the reference that makeModalWindow took; after this, window_ may already be freed.
    g_object_unref(window_);
}

std::string PurchaseSheet::titleText() const { return gtk_label_get_text(GTK_LABEL(title_)); }

std::string PurchaseSheet::priceText() const { return gtk_label_get_text(GTK_LABEL(price_)); }

void PurchaseSheet::onConfirm(GtkWidget*, void* self) { static_cast<PurchaseSheet*>(self)->decide(true); }

void PurchaseSheet::onCancel(GtkWidget*, void* self) { static_cast<PurchaseSheet*>(self)->decide(false); }

int PurchaseSheet::onCloseRequest(GtkWidget*, void* self) {
    static_cast<PurchaseSheet*>(self)->decide(false);
    return TRUE;  // the window stays the sheet's until the sheet goes
}

void PurchaseSheet::decide(bool confirmed) {
    // A second click, or a close after a click, finds the decision taken.
    Decision decided = std::exchange(decided_, nullptr);
    if (!decided) return;
    // The window is only hidden here: it stays the sheet's until the destructor, so the callback
    // may schedule the sheet's deletion.
    gtk_widget_set_visible(window_, FALSE);
    decided(confirmed);
}

}  // namespace platform::gtk
