// The log-in-again panel: the last account's name on a button that opens the saved-account
// drop-down, its login button, and the icon row of the other login ways.
#include <memory>
#include <string>
#include <vector>

#include "account/login_panel_style.h"
#include "account/panel_actions.h"
#include "platform/launch/launch_context.h"
#include "shell/tarnu_vc.h"

using platform::Button;
using platform::Rect;

namespace {

constexpr double kNameButtonY = 75.6474;
constexpr double kHistoryLoginButtonY = 127.8150;
constexpr double kOtherWaysLabelY = 175.9826;
constexpr double kLineY = 211.1502;
constexpr double kIconRowY = 221.1502;
constexpr double kIconButtonWidth = 45;
constexpr double kIconButtonHeight = 70;
constexpr double kIconButtonGap = 20;
constexpr double kDropDownHeight = 162;

}  // namespace

void tarnuVc::historyLoginView_Load() {
    if (historyLoginView) {
        if (historyName) historyName->setTitle(currentuser);
        historyLoginView->setHidden(false);
        return;
    }

    historyLoginView = baseViewAndHasBackBtn(false, false);
    if (vnLoginView) historyLoginView->setFrame(vnLoginView->frame());
    view()->addSubview(historyLoginView);
    historyLoginView->setHidden(false);

    historyName = Button::make(platform::ButtonType::Custom,
                               Rect(account::kFieldX, kNameButtonY, account::kFieldWidth, account::kFieldHeight));
    historyName->setTitle(currentuser);
    historyName->setTitleColor(account::labelTextColor());
    historyName->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    historyName->setTitleFont(platform::Font::boldSystemFont(16));
    historyName->setTag(1004);
    account::addControllerAction(*historyName, *this, "right_btn_click:", &tarnuVc::right_btn_click);
    historyName->setBorderWidth(1);
    historyName->setBorderColor(account::fieldBorderColor());
    historyName->setClipsToBounds(true);
    historyName->setCornerRadius(account::kFieldCorner);
    historyLoginView->addSubview(historyName);
    creatLabelIconForBaseView(*historyName, "fastlogin_user_icon");

    // 10 points inside the name button's right edge, vertically centred on it.
    auto arrow = std::make_shared<Button>();
    arrow->setTag(1003);
    arrow->setImage(getImageWithName("login_icon_select"));
    account::addControllerAction(*arrow, *this, "right_btn_click:", &tarnuVc::right_btn_click);
    arrow->setFrame(Rect(252.5310, 83.3841, account::kIconSize, account::kIconSize));
    historyLoginView->addSubview(arrow);

    auto login = Button::make(platform::ButtonType::Custom, Rect(account::kFieldX, kHistoryLoginButtonY,
                                                                 account::kFieldWidth, account::kFieldHeight));
    login->setBackgroundColor(account::primaryButtonColor());
    login->setTitle("登 录");
    login->setTitleColor(platform::Color::white());
    login->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    login->setTitleFont(platform::Font::boldSystemFont(16));
    account::addControllerAction(*login, *this, "historyLogin_click", &tarnuVc::historyLogin_click);
    login->setClipsToBounds(true);
    login->setCornerRadius(account::kFieldCorner);
    historyLoginView->addSubview(login);

    creatLabelForBaseView(*historyLoginView, "使用其他账号登录",
                          Rect(account::kFieldX, kOtherWaysLabelY, account::kFieldWidth, account::kFieldHeight));
    addLine(*historyLoginView, account::kFieldX, kLineY, account::kFieldWidth);

    // The icon row keeps the ways of this moment: WeChat only when it is installed now.
    std::vector<std::pair<long, const char*>> ways = {{7, "login_icon_zh"}};
    if (platform::LaunchContext::current().weChat().isWXAppInstalled()) ways.emplace_back(8, "login_icon_wx");
    ways.emplace_back(9, "login_icon_qq");
    double x = account::kFieldX;
    for (const auto& [tag, icon] : ways) {
        creatHistoryLoginViewOtLoginButtonWithTag(tag, icon, Rect(x, kIconRowY, kIconButtonWidth, kIconButtonHeight));
        x += kIconButtonWidth + kIconButtonGap;
    }
}

void tarnuVc::showDropDown() {
    if (!historyName) return;
    if (dropDown) {
        dropDown->hideDropDown(*historyName);
        dropDown->setDelegate(nullptr);  // a closed list stays in the panel; it must not call back
        dropDown = nullptr;
        return;
    }
    std::vector<std::string> names;
    for (const auto& [name, hash] : historyUsers.items()) names.push_back(name);
    dropDown = MeDropDown::initDropDown(historyName, kDropDownHeight, names);
    dropDown->setDelegate(this);
}

void tarnuVc::meDropDownDelegateMethod(const std::string& item, const std::string& action) {
    if (action == "del") {
        historyUsers.erase(item);
        saveHistoryUserInfo(std::string(), std::string());
        // The name on the button is the one "登 录" logs in: when the shown account was deleted, the
        // list has put the next saved name there (or none), and the current user follows it.
        if (currentuser == item && historyName) {
            const std::string shown = historyName->title().value_or("");
            currentuser = shown.empty() ? std::nullopt : std::optional<std::string>(shown);
        }
        return;
    }
    currentuser = item;
    if (dropDown) dropDown->setDelegate(nullptr);
    dropDown = nullptr;
}
