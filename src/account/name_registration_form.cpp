// The name-registration panel: a new user name and a password with an eye button, and the check
// a registration must pass before it is sent.
#include <memory>
#include <string>

#include "account/login_field_traits.h"
#include "account/login_panel_style.h"
#include "account/panel_actions.h"
#include "core/utils.h"
#include "shell/tarnu_vc.h"

using platform::Rect;

namespace {

// The rows are 63.1676 apart: the 38.1676-point field height plus a 25-point gap.
constexpr double kRegistrationNameY = 89.4015;
constexpr double kRegistrationPasswordY = 152.5691;
constexpr double kRegisterButtonY = 215.7367;

}  // namespace

// The panel starts hidden. The fields are kept in members, so checkValidityUserName callers and
// fastRegView_textFieldDidChange can read their text.
void tarnuVc::fastRegView_LayoutSubviews() {
    fastRegView = baseViewAndHasBackBtn(true, false);
    fastRegView->setHidden(true);
    view()->addSubview(fastRegView);

    reg_txt_Name = std::make_shared<platform::TextField>(
        Rect(account::kFieldX, kRegistrationNameY, account::kFieldWidth, account::kFieldHeight));
    reg_txt_Name->setPlaceholder("用户名");
    account::applyLoginFieldTraits(*reg_txt_Name, this);
    reg_txt_Name->setFont(platform::Font::systemFont(14));
    setTextFieldLeftPadding(*reg_txt_Name, account::kIconPadding, "login_user_icon");
    fastRegView->addSubview(reg_txt_Name);

    reg_txt_Pwd = std::make_shared<platform::TextField>(
        Rect(account::kFieldX, kRegistrationPasswordY, account::kFieldWidth, account::kFieldHeight));
    reg_txt_Pwd->setPlaceholder("密 码");
    // The field starts secure, and its eye icon starts on "pwd_right_icon_n". right_btn_click uses
    // tag 1001 to toggle this field and pick the matching image.
    reg_txt_Pwd->setSecureTextEntry(true);
    account::applyLoginFieldTraits(*reg_txt_Pwd, this);
    auto eyeView = std::make_shared<platform::View>(Rect(0, 0, account::kEyeViewWidth, account::kFieldHeight));
    reg_txt_Pwd->setRightView(eyeView);
    reg_txt_Pwd->setRightViewMode(platform::ViewMode::Always);
    creatLabelIconForBaseView(*eyeView, "pwd_right_icon_n", 1001);
    reg_txt_Pwd->setFont(platform::Font::systemFont(14));
    setTextFieldLeftPadding(*reg_txt_Pwd, account::kIconPadding, "login_pwd_icon");
    fastRegView->addSubview(reg_txt_Pwd);

    fastRegView_Regbtn =
        platform::Button::make(platform::ButtonType::Custom,
                               Rect(account::kFieldX, kRegisterButtonY, account::kFieldWidth, account::kFieldHeight));
    fastRegView_Regbtn->setBackgroundColor(account::primaryButtonColor());
    fastRegView_Regbtn->setTitle("注 册 账 号");
    fastRegView_Regbtn->setTitleColor(platform::Color::white());
    fastRegView_Regbtn->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    fastRegView_Regbtn->setContentVerticalAlignment(platform::ContentVerticalAlignment::Center);
    fastRegView_Regbtn->setTitleFont(platform::Font::boldSystemFont(16));
    // Tapping the button runs reg_click.
    account::addControllerAction(*fastRegView_Regbtn, *this, "reg_click", &tarnuVc::reg_click);
    fastRegView_Regbtn->setClipsToBounds(true);
    fastRegView_Regbtn->setCornerRadius(account::kFieldCorner);
    fastRegView->addSubview(fastRegView_Regbtn);
}

// The checks run in a fixed order: empty name, empty password, name pattern, then password
// pattern. The first failure shows its alert and returns false. For example, name "ab" with an
// empty password reports "密码不能为空" before any pattern is tested. Pattern failures use a different
// button title. mobile_reg_click uses this check for the phone number too.
bool tarnuVc::checkValidityUserName(const std::string& userName, const std::string& password) {
    // Only exact emptiness stops here; blanks go on to the pattern tests.
    const char* message = nullptr;
    const char* button = "确定";
    if (userName.empty()) {
        message = "用户名不能为空";
    } else if (password.empty()) {
        message = "密码不能为空";
    } else if (!Utils::isValidateUserName(userName)) {
        message = "请输入正确的用户名";
        button = "我知道了";
    } else if (!Utils::isValidatePassword(password)) {
        message = "请输入正确的密码";
        button = "我知道了";
    }
    if (!message) return true;
    Utils::alertTitle("提示", message, this, button);
    return false;
}

// Each change starts from the paler, false state. The darker, true state is set only when both
// patterns pass, so a field that stops matching turns the button back at once. Nothing happens
// before the panel and its fields exist.
void tarnuVc::fastRegView_textFieldDidChange() {
    if (!fastRegView_Regbtn || !reg_txt_Name || !reg_txt_Pwd) return;
    setButton(*fastRegView_Regbtn, false, platform::Color::rgb255(136, 181, 236));
    if (Utils::isValidateUserName(reg_txt_Name->text()) && Utils::isValidatePassword(reg_txt_Pwd->text()))
        setButton(*fastRegView_Regbtn, true, platform::Color::rgb255(5, 110, 214));
}
