// Alerts, toasts and progress panels of Utils.
#include <vector>

#include "core/utils.h"
#include "platform/launch/launch_context.h"
#include "platform/views/alert_view.h"
#include "platform/views/animation.h"
#include "platform/views/application.h"
#include "platform/views/hud.h"
#include "platform/views/label.h"
#include "platform/views/notification_bar.h"
#include "platform/views/text_measure.h"
#include "platform/views/window.h"

namespace {

// The toast's box and text.
constexpr double kToastMaxTextWidth = 207;
constexpr double kToastMaxTextHeight = 999;
constexpr double kToastCornerRadius = 5;
const platform::Color kToastTextColor = platform::Color::rgb255(102, 102, 103);
const platform::Color kToastBorderColor = platform::Color::rgb255(129, 129, 129);

// How long a notification bar stays before it hides itself.
constexpr double kNotificationBarSeconds = 2.6;

// Null when the application has no key window. Callers then skip adding their view, but they still
// configure it and show or animate it.
platform::Window* keyWindow() { return platform::LaunchContext::current().application().keyWindow(); }

}  // namespace

std::shared_ptr<platform::AlertView> Utils::alertTitle(const std::optional<std::string>& title,
                                                       const std::optional<std::string>& message,
                                                       platform::AlertViewDelegate* delegate,
                                                       const std::optional<std::string>& cancelBtn,
                                                       const std::optional<std::string>& otherBtnName) {
    std::vector<std::string> others;
    if (otherBtnName) others.push_back(*otherBtnName);
    // A second button is added only when an other-button name is given. The alert is shown before
    // it is returned, so the caller gets it already on screen.
    auto alert = platform::AlertView::make(title, message, delegate, cancelBtn, std::move(others));
    alert->show();
    return alert;
}

void Utils::showHUD(const std::optional<std::string>& text, const std::shared_ptr<platform::Hud>& hud) {
    // A null HUD does nothing. Without a key window, the HUD is still configured and shown, only
    // not added to any view.
    if (!hud) return;
    if (platform::Window* window = keyWindow()) window->addSubview(hud);
    // Label, dimming and square shape are set together or not at all. With empty text (white space
    // included), the HUD keeps whatever the caller set.
    if (!stringIsEmpty(text)) {
        hud->setLabelText(text);
        hud->setDimBackground(true);
        hud->setSquare(true);
    }
    hud->show(true);
}

void Utils::showHUD(const std::optional<std::string>& text, platform::View& view,
                    const std::shared_ptr<platform::Hud>& hud) {
    if (!hud) return;
    view.addSubview(hud);
    // Unlike the key-window form, the text is set even when absent or empty, and dimming is left
    // as the caller set it.
    hud->setLabelText(text);
    hud->setSquare(true);
    hud->show(true);
}

void Utils::showMessage(const std::optional<std::string>& message, double duration, std::int32_t type) {
    const platform::Rect screen = platform::LaunchContext::current().mainScreen().bounds();
    const double W = screen.width(), H = screen.height();

    auto box = std::make_shared<platform::View>();
    box->setBackgroundColor(platform::Color::white());
    box->setAlpha(1);
    box->setCornerRadius(kToastCornerRadius);
    box->setClipsToBounds(true);
    if (platform::Window* window = keyWindow()) window->addSubview(box);

    // Measured in the regular font, drawn in the bold one, as the toast always did.
    const std::string text = message.value_or("");
    const platform::Size measured =
        platform::measureText(text, platform::Font::systemFont(14), {kToastMaxTextWidth, kToastMaxTextHeight});
    const double w = measured.width, h = measured.height;

    // The label is 20 points wider than the text and starts 10 points in, so it ends 10 points
    // short of the 40-point-wider box.
    auto label = std::make_shared<platform::Label>(platform::Rect(10, 5, w + 20, h));
    label->setText(text);
    label->setTextColor(kToastTextColor);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setBackgroundColor(platform::Color::clear());
    label->setFont(platform::Font::boldSystemFont(14));
    label->setNumberOfLines(0);
    label->setLineBreakMode(platform::LineBreakMode::WordWrap);
    box->addSubview(label);

    double y = 40;
    // On a 667-point screen with 40-point text, type 1 gives (667-40-10)/2 = 308.5, centring the
    // 50-point box. Type 2 gives 667-40-30 = 597, leaving 20 points below the box.
    if (type == 1) y = (H - h - 10) / 2;
    else if (type == 2) y = H - h - 30;
    box->setFrame(platform::Rect((W - w - 40) / 2, y, w + 40, h + 10));
    box->setBorderWidth(1);
    box->setBorderColor(kToastBorderColor);

    // The box fades to transparent over `duration` seconds and leaves its superview in the
    // completion. The captured shared_ptr keeps the box alive until then.
    platform::animateViews(
        duration, [box] { box->setAlpha(0); }, [box](bool) { box->removeFromSuperview(); });
}

void Utils::ToastNotification(const std::string& text, platform::View& view, bool loading, bool bottom) {
    auto bar = platform::NotificationBar::make(
        text, loading, bottom ? platform::NotificationBarEdge::Bottom : platform::NotificationBarEdge::Top, view);
    bar->show(true);
    // The bar is shown animated first, then told to hide after 2.6 seconds. It is not kept here.
    bar->hideAfter(kNotificationBarSeconds);
}
