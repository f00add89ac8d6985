#pragma once
// The sandbox store's stand-in of the store's purchase sheet: a small window, modal over the
// client's window, showing the product's title, description and price with currency, and the
// buttons "confirm" and "cancel". Closing the window is a cancel.
#include <functional>
#include <string>

#include "platform/store/store_product.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace platform::gtk {

class PurchaseSheet {
public:
    // Told once: true for "confirm", false for "cancel" or a closed window. The sheet hides itself
    // first; the one told may drop the sheet only after the call returns (e.g. in a run-loop task).
    using Decision = std::function<void(bool confirmed)>;

    // Shows the sheet at once. `parent` (may be null) outlives the sheet.
    PurchaseSheet(GtkWindow* parent, const Product& product, int quantity, Decision decided);
    ~PurchaseSheet();  // the window goes without a decision
    PurchaseSheet(const PurchaseSheet&) = delete;
    PurchaseSheet& operator=(const PurchaseSheet&) = delete;

    const std::string& productIdentifier() const { return productIdentifier_; }
    // What the player reads.
    std::string titleText() const;
    std::string priceText() const;

    GtkWidget* window() const { return window_; }
    GtkWidget* confirmButton() const { return confirm_; }
    GtkWidget* cancelButton() const { return cancel_; }

private:
    static void onConfirm(GtkWidget* button, void* self);
    static void onCancel(GtkWidget* button, void* self);
    static int onCloseRequest(GtkWidget* window, void* self);
    void decide(bool confirmed);

    std::string productIdentifier_;
    Decision decided_;
    GtkWidget* window_ = nullptr;
    GtkWidget* title_ = nullptr;
    GtkWidget* price_ = nullptr;
    GtkWidget* confirm_ = nullptr;
    GtkWidget* cancel_ = nullptr;
};

}  // namespace platform::gtk
