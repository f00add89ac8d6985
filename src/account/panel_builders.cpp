// The builders every login panel is made with: the common white panel, its frame, labels, lines,
// icons and the login-way buttons.
#include <memory>
#include <optional>
#include <string>

#include "account/login_panel_style.h"
#include "account/panel_actions.h"
#include "platform/launch/launch_context.h"
#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "shell/tarnu_vc.h"

using platform::Button;
using platform::Rect;

namespace {

// Read again on every call, so each frame follows the main screen's bounds at the moment a panel
// is built or laid out.
platform::Rect screenBounds() { return platform::LaunchContext::current().mainScreen().bounds(); }

// The icon place inside a view: 20 points from its left edge, vertically centred.
Rect iconFrameIn(const platform::View& view) {
    // Example: a view 44 high with an icon size of 24 puts the icon at y = (44 - 24) / 2 = 10.
    return Rect(20, (view.frame().height() - account::kIconSize) / 2, account::kIconSize, account::kIconSize);
}

// Titles of the log-in-again panel's icon buttons, by image.
std::optional<std::string> iconButtonTitle(const std::string& iconName) {
    // Any other image name gives nullopt, so a button made from that image gets no title from
    // here.
    if (iconName == "login_icon_zh") return "账号";
    if (iconName == "login_icon_wx") return "微信";
    if (iconName == "login_icon_qq") return "QQ";
    return std::nullopt;
}

}  // namespace

// Builds the white, rounded, bordered, slightly see-through card each login panel starts from; the
// second flag is not read.
std::shared_ptr<platform::View> tarnuVc::baseViewAndHasBackBtn(bool hasBackBtn, bool /*hasCloseBtn*/) {
    auto panel = std::make_shared<platform::View>();
    panel->setBackgroundColor(platform::Color::white());
    panel->setClipsToBounds(true);
    panel->setCornerRadius(10);
    panel->setBorderWidth(1);
    panel->setBorderColor(account::panelBorderColor());
    panel->setAlpha(0.9);

    if (hasBackBtn) {
        auto backButton = Button::make(platform::ButtonType::Custom, Rect(10, 10, 24, 24));
        backButton->setImage(getImageWithName("loginback"));
        panel->addSubview(backButton);
        // The back button reaches tarnuVc::back through the weak target, so it does nothing once
        // the controller is gone.
        account::addControllerAction(*backButton, *this, "back:", &tarnuVc::back);
    }

    const Rect screen = screenBounds();
    // The logo is 430 by 93 design units, scaled by screen width over kDesignWidth and screen
    // height over kDesignHeight, and centred within kPanelWidth rather than within the screen.
    const double logoWidth = screen.width() * 430 / account::kDesignWidth;
    auto logo = std::make_shared<platform::ImageView>(
        Rect((account::kPanelWidth - logoWidth) / 2, 22, logoWidth, screen.height() * 93 / account::kDesignHeight));
    logo->setImage(getImageWithName("logiMain_logo"));
    panel->addSubview(logo);
    return panel;
}

void tarnuVc::setViewFrame() {
    const Rect screen = screenBounds();
    // All panels share one frame: centred horizontally, with its top at 964 design units scaled to
    // the screen height.
    const Rect frame((screen.width() - account::kPanelWidth) / 2, screen.height() * 964 / account::kDesignHeight,
                     account::kPanelWidth, account::kPanelHeight);
    if (vnLoginView) vnLoginView->setFrame(frame);
    for (const auto& panel : {otherLoginMainView, fastRegView, mobileRegView})
        if (panel) panel->setFrame(frame);
}

void tarnuVc::creatLabelForBaseView(platform::View& view, const std::string& title, Rect frame) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setText(title);
    label->setTextAlignment(platform::TextAlignment::Left);
    label->setFont(platform::Font::systemFont(16));
    label->setTextColor(account::labelTextColor());
    view.addSubview(label);
}

// At scale 2 the line is 1 point high; at scale 3 it is about 0.67 points.
void tarnuVc::addLine(platform::View& view, double x, double y, double width) {
    // Two device pixels thick on any screen.
    auto line = std::make_shared<platform::View>(
        Rect(x, y, width, 2 / platform::LaunchContext::current().mainScreen().scale()));
    line->setBackgroundColor(account::separatorColor());
    view.addSubview(line);
}

void tarnuVc::creatLabelIconForBaseView(platform::View& view, const std::string& icon) {
    auto image = std::make_shared<platform::ImageView>(iconFrameIn(view));
    image->setImage(platform::Image::named(icon));
    view.addSubview(image);
}

// The tag goes on the button, and the button is the sender passed to right_btn_click.
void tarnuVc::creatLabelIconForBaseView(platform::View& view, const std::string& icon, long tag) {
    auto button = std::make_shared<Button>(iconFrameIn(view));
    button->setTag(tag);
    button->setImage(platform::Image::named(icon));
    account::addControllerAction(*button, *this, "right_btn_click:", &tarnuVc::right_btn_click);
    view.addSubview(button);
}

void tarnuVc::creatLoginButtonWithTag(long tag, const std::string& iconName, Rect frame, platform::View& view) {
    auto button = Button::make(platform::ButtonType::Custom, frame);
    // The tag is the given tag plus 100, so login way 2 gets tag 102; select_logintype receives
    // the button as sender.
    button->setTag(tag + 100);
    button->setImage(getImageWithName(iconName));
    button->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    account::addControllerAction(*button, *this, "select_logintype:", &tarnuVc::select_logintype);
    view.addSubview(button);
}

void tarnuVc::creatHistoryLoginViewOtLoginButtonWithTag(long tag, const std::string& iconName, Rect frame) {
    // Does nothing until historyLoginView exists, because this button is always added to that
    // view.
    if (!historyLoginView) return;
    auto button = Button::make(platform::ButtonType::Custom, frame);
    button->setTag(tag + 100);
    button->setImage(getImageWithName(iconName));
    button->setBackgroundColor(platform::Color::white());
    // The title goes under the image.
    button->setImageEdgeInsets({.top = -20, .left = 0, .bottom = 0, .right = 0});
    // The title moves down by the frame width and left by the same amount, while the image moves
    // up 20; for a 60-wide button the title shifts 60 down and 60 left.
    button->setTitleEdgeInsets({.top = frame.width(), .left = -frame.width(), .bottom = 0, .right = 0});
    button->setTitle(iconButtonTitle(iconName));
    button->setTitleColor(account::iconTitleColor());
    button->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    button->setContentVerticalAlignment(platform::ContentVerticalAlignment::Center);
    button->setTitleFont(platform::Font::systemFont(14));
    account::addControllerAction(*button, *this, "select_logintype:", &tarnuVc::select_logintype);
    historyLoginView->addSubview(button);
}

platform::ImagePtr tarnuVc::getImageWithName(const std::string& name) { return platform::Image::named(name); }

// Only visibility changes; neither view's frame nor its place in the tree is touched.
void tarnuVc::switchFromView(platform::View& from, platform::View& to) {
    from.setHidden(true);
    to.setHidden(false);
}

void tarnuVc::addCancelBtn(platform::View& view) {
    // Fixed at x 266, y 5; insets of 11 on each side leave an 18-by-18 image inside the 40-by-40
    // tap area.
    auto button = Button::make(platform::ButtonType::Custom, Rect(266, 5, 40, 40));
    button->setImage(platform::Image::named("close.png"));
    button->setImageEdgeInsets({.top = 11, .left = 11, .bottom = 11, .right = 11});
    button->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    button->setContentVerticalAlignment(platform::ContentVerticalAlignment::Center);
    account::addControllerAction(*button, *this, "close:", &tarnuVc::close);
    view.addSubview(button);
}

void tarnuVc::close(platform::Control& sender) {
    // Hides the button's direct superview, so the button must sit directly on the panel it closes;
    // a button with no superview does nothing.
    if (platform::View* panel = sender.superview()) panel->setHidden(true);
}
