/*
 * Builds the older alert on AlertPanel, keeping the button titles in titles_ with the cancel title
 * first when one is given. refresh turns the titles into specs and resets the panel's content.
 * show attaches the alert to the key window while a launch is running. A tap tells the delegate of
 * the click, then of the dismissal about to happen, then of the finished one.
 */
#include "platform/views/alert_view.h"

#include "platform/runtime/log.h"
#include "platform/runtime/running_launch.h"
#include "platform/views/application.h"
#include "platform/views/screen.h"
#include "platform/views/window.h"

namespace platform {

AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message, AlertViewDelegate* delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : AlertPanel(Screen::mainBounds()), delegate_(delegate) {
    // The cancel title takes index 0, so the other titles start at 1 when there is a cancel and at
    // 0 otherwise.
    hasCancel_ = cancelButtonTitle.has_value();
    if (hasCancel_) titles_.push_back(std::move(*cancelButtonTitle));
    for (auto& other : otherButtonTitles) titles_.push_back(std::move(other));
    // The title and message are stored first because refresh reads them back from the panel.
    setContent(std::move(title), std::move(message), {}, {});
    refresh();
}

std::shared_ptr<AlertView> AlertView::make(std::optional<std::string> title, std::optional<std::string> message,
                                           AlertViewDelegate* delegate, std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), delegate, std::move(cancelButtonTitle),
                                       std::move(otherButtonTitles));
}

long AlertView::addButtonWithTitle(std::string title) {
    titles_.push_back(std::move(title));
    refresh();
    // The new button's index is its place after all earlier titles; with a cancel and two others,
    // the first added button gets 3.
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    return index >= 0 && index < numberOfButtons() ? titles_[static_cast<std::size_t>(index)] : std::string();
}

void AlertView::refresh() {
    std::vector<AlertButtonSpec> specs;
    for (std::size_t i = 0; i < titles_.size(); ++i)
        specs.push_back({titles_[i], hasCancel_ && i == 0 ? AlertActionStyle::Cancel : AlertActionStyle::Default});
    auto title = this->title();
    auto message = this->message();
    setContent(std::move(title), std::move(message), std::move(specs), {});
}

void AlertView::show() {
    // No window is looked up unless a launch is running, so show outside one only logs.
    Window* window = launchRunning() ? Application::shared().keyWindow() : nullptr;
    if (!window) {
        log("AlertView: no key window to show the alert in");
        return;
    }
    // self is empty when the alert is not owned by a shared_ptr, and addSubview needs one.
    auto self = weak_from_this().lock();
    if (!self) {
        log("AlertView: only an alert made with make_shared can show");
        return;
    }
    setFrame(window->bounds());
    window->addSubview(self);
}

void AlertView::dismissWithClickedButtonIndex(long buttonIndex, bool /*animated*/) {
    // Holds the alert so the did-dismiss call still has a live object after removeFromSuperview
    // drops the window's reference.
    auto keepAlive = weak_from_this().lock();
    if (delegate_) delegate_->alertViewWillDismiss(*this, buttonIndex);
    removeFromSuperview();
    if (delegate_) delegate_->alertViewDidDismiss(*this, buttonIndex);
}

void AlertView::buttonTapped(std::size_t index) {
    auto keepAlive = weak_from_this().lock();
    long buttonIndex = static_cast<long>(index);
    // The click is reported first, so the delegate sees clicked, then will-dismiss, then
    // did-dismiss for the same index.
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(*this, buttonIndex);
    dismissWithClickedButtonIndex(buttonIndex, true);
}

}  // namespace platform
