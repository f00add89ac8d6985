// The account-login panel: user name (or phone number) and password, the login button and the
// ways to the two registration panels.
#include <memory>

#include "account/login_field_traits.h"
#include "account/login_panel_style.h"
#include "account/panel_actions.h"
#include "core/utf16.h"
#include "shell/tarnu_vc.h"

using platform::Button;
using platform::Rect;

namespace {

// The two register buttons share the fourth row, each this wide; the second one starts at x 168.
constexpr double kRegisterButtonWidth = 117.2252;
constexpr double kMobileRegisterX = 168.0;

// All three panel buttons get the same look: a centred bold 16-point white title and corners of
// the field radius, with clipping on so the background follows the rounded corners.
std::shared_ptr<Button> formButton(Rect frame, const char* title, platform::Color background) {
    auto button = Button::make(platform::ButtonType::Custom, frame);
    button->setBackgroundColor(background);
    button->setTitle(title);
    button->setTitleColor(platform::Color::white());
    button->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    button->setContentVerticalAlignment(platform::ContentVerticalAlignment::Center);
    button->setTitleFont(platform::Font::boldSystemFont(16));
    button->setClipsToBounds(true);
    button->setCornerRadius(account::kFieldCorner);
    return button;
}

}  // namespace

void tarnuVc::vnLoginView_LayoutSubviews() {
    // The panel starts hidden and is only shown when the controller switches to it.
    vnLoginView = baseViewAndHasBackBtn(true, false);
    vnLoginView->setHidden(true);
    view()->addSubview(vnLoginView);

    // Both fields keep the platform's default font.
    txt_Name = std::make_shared<platform::TextField>(
        Rect(account::kFieldX, account::kFirstRowY, account::kFieldWidth, account::kFieldHeight));
    txt_Name->setPlaceholder("用户名/手机");
    // Both fields receive the same login traits, with this controller passed along to them.
    account::applyLoginFieldTraits(*txt_Name, this);
    setTextFieldLeftPadding(*txt_Name, account::kIconPadding, "login_user_icon");
    vnLoginView->addSubview(txt_Name);

    txt_Pwd = std::make_shared<platform::TextField>(
        Rect(account::kFieldX, account::kSecondRowY, account::kFieldWidth, account::kFieldHeight));
    txt_Pwd->setPlaceholder("密码");
    txt_Pwd->setSecureTextEntry(true);
    account::applyLoginFieldTraits(*txt_Pwd, this);
    vnLoginView->addSubview(txt_Pwd);
    setTextFieldLeftPadding(*txt_Pwd, account::kIconPadding, "login_pwd_icon");

    vnLoginView_Loginbtn =
        formButton(Rect(account::kFieldX, account::kThirdRowY, account::kFieldWidth, account::kFieldHeight), "登 录",
                   account::primaryButtonColor());
    // A tap on the login button calls login_click, which checks the fields again before anything
    // is sent.
    account::addControllerAction(*vnLoginView_Loginbtn, *this, "login_click", &tarnuVc::login_click);
    vnLoginView->addSubview(vnLoginView_Loginbtn);

    auto nameRegister =
        formButton(Rect(account::kFieldX, account::kFourthRowY, kRegisterButtonWidth, account::kFieldHeight),
                   "普通注册", account::secondaryButtonColor());
    // The two register buttons only switch panels; neither of them sends a request.
    account::addControllerAction(*nameRegister, *this, "gotoRegView", &tarnuVc::gotoRegView);
    vnLoginView->addSubview(nameRegister);

    auto mobileRegister =
        formButton(Rect(kMobileRegisterX, account::kFourthRowY, kRegisterButtonWidth, account::kFieldHeight),
                   "手机注册", account::secondaryButtonColor());
    account::addControllerAction(*mobileRegister, *this, "gotoMobileRegView", &tarnuVc::gotoMobileRegView);
    vnLoginView->addSubview(mobileRegister);
}

void tarnuVc::gotoRegView() {
    // If either panel has not been built yet, the tap does nothing.
    if (vnLoginView && fastRegView) switchFromView(*vnLoginView, *fastRegView);
}

void tarnuVc::gotoMobileRegView() {
    if (vnLoginView && mobileRegView) switchFromView(*vnLoginView, *mobileRegView);
}

// The colour and the enabled state are always changed together, so the look of the button matches
// whether it can be tapped.
void tarnuVc::setButton(platform::Button& button, bool enabled, platform::Color backgroundColor) {
    button.setBackgroundColor(backgroundColor);
    button.setEnabled(enabled);
}

void tarnuVc::vnLoginView_textFieldDidChange() {
    // Text changes that arrive before the layout has made the fields and the button are ignored.
    if (!vnLoginView_Loginbtn || !txt_Name || !txt_Pwd) return;
    // The button is first disabled in the pale green and enabled again only when both fields are
    // long enough, so any shorter entry leaves it off.
    setButton(*vnLoginView_Loginbtn, false, platform::Color::rgb255(170, 214, 165));
    // Lengths are in UTF-16 units: "ab" (2) keeps the button off and "abc" (3) turns it on, while
    // a character outside the basic plane counts as 2.
    if (core::utf16Length(txt_Name->text()) >= 3 && core::utf16Length(txt_Pwd->text()) >= 3)
        setButton(*vnLoginView_Loginbtn, true, platform::Color::rgb255(85, 174, 86));
}
