/*
 * Shows an alert controller's content through Panel, an AlertPanel subclass that copies the
 * controller's title, message, action titles, styles, enabled flags and text fields into the
 * panel. Adding an action or a field refreshes the panel once the view is loaded; before that,
 * loadView picks up everything added so far. A tapped button reaches the controller through a weak
 * reference, dismisses the alert, then runs that action's handler.
 */
#include "platform/views/alert_controller.h"

#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/views/screen.h"
#include "platform/views/text_field.h"

namespace platform {

class AlertController::Panel : public AlertPanel {
public:
    // The panel holds its controller only weakly, so the panel in the tree does not keep the
    // controller alive; weak_from_this is empty unless the controller is owned by a shared_ptr, as
    // make provides.
    Panel(Rect bounds, AlertController& owner) : AlertPanel(bounds), owner_(owner.weak_from_this()) {}
    void show(const AlertController& c) {
        std::vector<AlertButtonSpec> specs;
        // Enabled flags are copied now, so setEnabled on a shown action reaches its button only at
        // the next refresh.
        for (const auto& a : c.actions_) specs.push_back({a->title(), a->style(), a->enabled()});
        setContent(c.title_, c.message_, std::move(specs), c.fields_);
    }

protected:
    void buttonTapped(std::size_t index) override {
        // A tap after the controller is gone finds an empty pointer and does nothing.
        if (auto owner = std::static_pointer_cast<AlertController>(owner_.lock())) owner->actionTapped(index);
    }

private:
    std::weak_ptr<ViewController> owner_;
};

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 AlertControllerStyle style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {}

std::shared_ptr<AlertController> AlertController::make(std::optional<std::string> title,
                                                       std::optional<std::string> message, AlertControllerStyle style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (!action) return;
    // Only a second Cancel is refused; any number of Default or Destructive actions are added, and
    // a null action is dropped silently.
    bool secondCancel = action->style() == AlertActionStyle::Cancel &&
                        std::any_of(actions_.begin(), actions_.end(),
                                    [](const auto& a) { return a->style() == AlertActionStyle::Cancel; });
    if (secondCancel) {
        log("AlertController: an alert takes one cancel action only; the second is not added");
        return;
    }
    actions_.push_back(std::move(action));
    refresh();
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
    auto field = std::make_shared<TextField>();
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setFont(Font::systemFont(13));
    if (configure) configure(*field);
    fields_.push_back(std::move(field));
    refresh();
}

void AlertController::loadView() {
    auto panel = std::make_shared<Panel>(Screen::mainBounds(), *this);
    panel->show(*this);
    setView(panel);
}

void AlertController::refresh() {
    // Without a loaded view there is no panel yet; the cast relies on loadView having made the
    // view a Panel.
    if (isViewLoaded()) static_cast<Panel&>(*view()).show(*this);
}

void AlertController::actionTapped(std::size_t index) {
    // Out-of-range indexes and disabled actions are ignored.
    if (index >= actions_.size() || !actions_[index]->enabled()) return;
    // Keeps the controller alive through the dismissal so it still exists when the handler runs.
    auto keepAlive = shared_from_this();
    std::shared_ptr<AlertAction> action = actions_[index];
    // The alert is dismissed before the handler runs, so a handler that presents another
    // controller does so after this one is gone.
    dismissViewController(true);
    if (action->handler_) action->handler_(*action);
}

}  // namespace platform
