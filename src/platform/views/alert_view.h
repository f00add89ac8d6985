#pragma once
// The older kind of alert: a view that shows itself over the key window. Its buttons are numbered
// with the cancel button first (index 0, when there is one), then the others in the order given.
// A tap tells the delegate the button's index and dismisses the alert.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/views/alert_panel.h"

namespace platform {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, long /*buttonIndex*/) {}
    virtual void alertViewWillDismiss(AlertView&, long /*buttonIndex*/) {}
    virtual void alertViewDidDismiss(AlertView&, long /*buttonIndex*/) {}
};

class AlertView : public AlertPanel {
public:
    AlertView(std::optional<std::string> title, std::optional<std::string> message, AlertViewDelegate* delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);
    static std::shared_ptr<AlertView> make(std::optional<std::string> title, std::optional<std::string> message,
                                           AlertViewDelegate* delegate, std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles = {});

    // Non-owning; the owner clears it.
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* d) { delegate_ = d; }

    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(titles_.size()); }
    long cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    // "" for an index out of range.
    std::string buttonTitleAtIndex(long index) const;

    // Puts it over everything in the key window, filling it; nothing when no window is key.
    void show();
    bool isShown() const { return superview() != nullptr; }
    // Removes it and tells the delegate, as a tap does but without the click.
    void dismissWithClickedButtonIndex(long buttonIndex, bool animated);

protected:
    void buttonTapped(std::size_t index) override;

private:
    void refresh();

    AlertViewDelegate* delegate_;
    std::vector<std::string> titles_;
    bool hasCancel_ = false;
};

}  // namespace platform
