// The phone-registration panel: the phone number, the SMS code with its code button, a password with
// an eye button, and the register button; and the code button's countdown.
#include <memory>
#include <string>

#include "account/login_field_traits.h"
#include "account/login_panel_style.h"
#include "account/panel_actions.h"
#include "core/vorn_count_down_button.h"
#include "shell/tarnu_vc.h"

using platform::Rect;

namespace {

// The code button's width; its height is the field height, as it fills the code field's right
// view.
constexpr double kCodeButtonWidth = 100;
// This is the tag that right_btn_click reads to toggle mobile_txt_Pwd's visibility and swap the
// eye image.
constexpr long kEyeButtonTag = 1002;
// The length of the countdown started by startSmsCountdown.
constexpr std::int32_t kCountdownSeconds = 60;

// The traits make the controller the field's delegate. This lets the controller's return-key,
// end-of-editing and length-limit handlers serve every field built here.
std::shared_ptr<platform::TextField> formField(tarnuVc& controller, double top, const char* placeholder, bool secure) {
    auto field =
        std::make_shared<platform::TextField>(Rect(account::kFieldX, top, account::kFieldWidth, account::kFieldHeight));
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(secure);
    account::applyLoginFieldTraits(*field, &controller);
    field->setFont(platform::Font::systemFont(14));
    return field;
}

// The code button's callbacks reach the controller only while it exists: the button is its own.
std::weak_ptr<tarnuVc> weakOf(tarnuVc& controller) {
    // When the controller is not held by a shared_ptr, lock yields null. The returned weak pointer
    // is then empty, and every callback built on it does nothing.
    return std::static_pointer_cast<tarnuVc>(controller.weak_from_this().lock());
}

}  // namespace

// The panel starts hidden, and its four rows use the shared form rows. The fields are created here
// and stored in members, which mobile_reg_click later reads.
void tarnuVc::mobileRegView_LayoutSubviews() {
    mobileRegView = baseViewAndHasBackBtn(true, false);
    mobileRegView->setHidden(true);
    view()->addSubview(mobileRegView);

    mobile_txt_Name = formField(*this, account::kFirstRowY, "手机号码", false);
    setTextFieldLeftPadding(*mobile_txt_Name, account::kIconPadding, "login_mobile_icon");
    mobileRegView->addSubview(mobile_txt_Name);

    // The frame's origin is 0, 0 because the button becomes the code field's right view; only its
    // size counts.
    btnVcode =
        VornCountDownButton::make(platform::ButtonType::Custom, Rect(0, 0, kCodeButtonWidth, account::kFieldHeight));
    btnVcode->setTitle("获取验证码");
    btnVcode->setTitleColor(account::primaryButtonColor());
    btnVcode->setTitleFont(platform::Font::systemFont(12));
    // The request runs first, so that a code it got starts the countdown in the same tap.
    account::addControllerAction(*btnVcode, *this, "btnVcode_click", &tarnuVc::btnVcode_click);
    // The touch handler reaches the controller through a weak reference and calls noTouchHandler,
    // which does nothing. The countdown starts only through startSmsCountdown.
    btnVcode->addToucheHandler([weak = weakOf(*this)](VornCountDownButton& button, long tag) {
        if (auto alive = weak.lock()) alive->noTouchHandler(button, tag);
    });

    mobile_txt_Vcode = formField(*this, account::kSecondRowY, "验证码", true);
    mobile_txt_Vcode->setRightView(btnVcode);
    mobile_txt_Vcode->setRightViewMode(platform::ViewMode::Always);
    setTextFieldLeftPadding(*mobile_txt_Vcode, account::kIconPadding, "login_vcode_icon");
    mobileRegView->addSubview(mobile_txt_Vcode);

    mobile_txt_Pwd = formField(*this, account::kThirdRowY, "密码", true);
    auto eyeView = std::make_shared<platform::View>(Rect(0, 0, account::kEyeViewWidth, account::kFieldHeight));
    // The eye starts on "pwd_right_icon_n", matching the field's secure state. right_btn_click
    // swaps the image on each tap of tag 1002.
    creatLabelIconForBaseView(*eyeView, "pwd_right_icon_n", kEyeButtonTag);
    mobile_txt_Pwd->setRightView(eyeView);
    mobile_txt_Pwd->setRightViewMode(platform::ViewMode::Always);
    setTextFieldLeftPadding(*mobile_txt_Pwd, account::kIconPadding, "login_pwd_icon");
    mobileRegView->addSubview(mobile_txt_Pwd);

    // Tapping the button runs mobile_reg_click, which checks the form and then sends the request.
    mobileRegView_Regbtn = platform::Button::make(
        platform::ButtonType::Custom,
        Rect(account::kFieldX, account::kFourthRowY, account::kFieldWidth, account::kFieldHeight));
    mobileRegView_Regbtn->setTitle("注 册 账 号");
    mobileRegView_Regbtn->setTitleColor(platform::Color::white());
    mobileRegView_Regbtn->setTitleFont(platform::Font::boldSystemFont(16));
    mobileRegView_Regbtn->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    mobileRegView_Regbtn->setBackgroundColor(account::primaryButtonColor());
    mobileRegView_Regbtn->setCornerRadius(account::kFieldCorner);
    mobileRegView_Regbtn->setClipsToBounds(true);
    account::addControllerAction(*mobileRegView_Regbtn, *this, "mobile_reg_click", &tarnuVc::mobile_reg_click);
    mobileRegView->addSubview(mobileRegView_Regbtn);
}

void tarnuVc::noTouchHandler(VornCountDownButton& /*button*/, long /*tag*/) {}

// The button is disabled for the whole countdown. didChange supplies the title for each remaining
// second; for example, 42 gives "42秒后再获取". If the controller has gone, the title is an empty
// string.
void tarnuVc::startSmsCountdown(VornCountDownButton& button, long /*tag*/) {
    button.setEnabled(false);
    button.startWithSecond(kCountdownSeconds);
    button.didChange([weak = weakOf(*this)](VornCountDownButton& counting, std::int32_t second) {
        auto alive = weak.lock();
        return alive ? alive->smsCountdownTitle(counting, second) : std::string();
    });
    // When the countdown ends, the button is enabled again and its title reads "重新获取", whether or
    // not the controller still exists.
    button.didFinished([weak = weakOf(*this)](VornCountDownButton& counted, std::int32_t totalSecond) {
        if (auto alive = weak.lock()) return alive->smsCountdownFinished(counted, totalSecond);
        // The controller went: leave the button usable with the final title all the same.
        counted.setEnabled(true);
        return std::string("重新获取");
    });
}

std::string tarnuVc::smsCountdownTitle(VornCountDownButton& /*button*/, std::int32_t second) {
    return std::to_string(second) + "秒后再获取";
}

std::string tarnuVc::smsCountdownFinished(VornCountDownButton& button, std::int32_t /*totalSecond*/) {
    button.setEnabled(true);
    return "重新获取";
}
