// What the login-way buttons (tags 101-109), the accessory buttons (1001-1004) and the panels'
// back buttons do.
#include "platform/views/button.h"
#include "shell/tarnu_vc.h"

// Every tap first clears historyflag, so only tag 107 leaves it set. back() reads this flag when
// the account-login panel closes: if it is set, the user returns to the log-in-again panel,
// otherwise to the other-ways panel.
void tarnuVc::select_logintype(platform::Control& sender) {
    // Every login way but the account icon of the log-in-again panel forgets that panel.
    historyflag = false;
    // Two tags lead to WeChat (102, 108), two to QQ (103, 109) and two to the account-login panel
    // (105, 106). Any tag not listed does nothing beyond clearing historyflag.
    switch (sender.tag()) {
    case 101:
        gotoOtherLoginMainView();
        break;
    case 102:
    case 108:
        click_wx_Login();
        break;
    case 103:
    case 109:
        click_qq_Login();
        break;
    case 104:
        click_fast_Login();
        break;
    case 105:
    case 106:
        if (otherLoginMainView && vnLoginView) switchFromView(*otherLoginMainView, *vnLoginView);
        break;
    case 107:
        // The flag is set after the reset above, so it survives. An open drop-down is closed with
        // its delegate cleared, as in showDropDown, and dropDown is nulled so that the next tap on
        // the name opens a new list.
        historyflag = true;
        if (dropDown) {
            if (historyName) dropDown->hideDropDown(*historyName);
            dropDown->setDelegate(nullptr);
            dropDown = nullptr;
        }
        if (historyLoginView && vnLoginView) switchFromView(*historyLoginView, *vnLoginView);
        break;
    default:
        break;
    }
}

// Tags 1001 and 1002 are the eye icons of the two password fields. Tags 1003 and 1004 are the
// arrow and the name button of the log-in-again panel; both toggle its drop-down.
void tarnuVc::right_btn_click(platform::Control& sender) {
    switch (sender.tag()) {
    case 1001:
    case 1002: {
        const auto& field = sender.tag() == 1001 ? reg_txt_Pwd : mobile_txt_Pwd;
        if (!field) return;
        // The image is chosen from the new state. A hidden password shows "pwd_right_icon_n",
        // which matches the icon the secure fields are built with. A sender that is not a Button
        // still toggles the field's visibility, but its image stays unchanged.
        field->setSecureTextEntry(!field->secureTextEntry());
        if (auto* eye = dynamic_cast<platform::Button*>(&sender))
            eye->setImage(getImageWithName(field->secureTextEntry() ? "pwd_right_icon_n" : "pwd_right_icon_s"));
        break;
    }
    case 1003:
    case 1004:
        showDropDown();
        break;
    default:
        break;
    }
}

// The panel holding the back button is hidden, and the next panel is picked by comparing identity
// against the stored panels. For example, leaving vnLoginView with historyflag set calls
// historyLoginView_Load, which shows the existing panel again or builds it.
void tarnuVc::back(platform::Control& sender) {
    platform::View* panel = sender.superview();
    if (!panel) return;
    panel->setHidden(true);
    if (panel == otherLoginMainView.get()) {
        // gotoOtherLoginMainView removed the start screen's buttons, so they are rebuilt here.
        // load_loginMainSubViews skips the rebuild when the buttons are already present.
        load_loginMainSubViews();
    } else if (panel == vnLoginView.get()) {
        if (historyflag) {
            historyLoginView_Load();
        } else if (otherLoginMainView) {
            otherLoginMainView->setHidden(false);
        }
    } else if ((panel == fastRegView.get() || panel == mobileRegView.get()) && vnLoginView) {
        vnLoginView->setHidden(false);
    }
}
