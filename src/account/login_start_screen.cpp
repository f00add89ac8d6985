// The start screen (full-screen background with the login-way buttons) and the other-ways panel.
#include <memory>

#include "account/login_panel_style.h"
#include "platform/launch/launch_context.h"
#include "shell/tarnu_vc.h"

using platform::Rect;

namespace {

// The other-ways panel's buttons: centred, 10 points apart.
constexpr double kOtherWaysX = 35.9325;
// 146.8531 − 74.9597 = 71.8934, which is this height plus the 10-point gap between the buttons.
constexpr double kOtherWaysWidth = 244.1349;
constexpr double kOtherWaysHeight = 61.8934;

}  // namespace

// The background covers the controller's whole view and starts hidden. Interaction is enabled so
// the buttons placed on it can take taps. Its buttons are built at once.
void tarnuVc::loginMainView_Layout() {
    loginMainView = std::make_shared<platform::ImageView>(view()->bounds());
    loginMainView->setImage(getImageWithName("loginMain_bj.jpg"));
    loginMainView->setUserInteractionEnabled(true);
    loginMainView->setHidden(true);
    view()->addSubview(loginMainView);
    load_loginMainSubViews();
}

void tarnuVc::load_loginMainSubViews() {
    // Returning when the background already has subviews keeps repeated calls, such as the one
    // from back(), from stacking a second set of buttons.
    if (!loginMainView || !loginMainView->subviews().empty()) return;
    const Rect screen = platform::LaunchContext::current().mainScreen().bounds();
    const double sw = screen.width(), sh = screen.height();
    const bool weChatInstalled = platform::LaunchContext::current().weChat().isWXAppInstalled();

    // The login buttons and the gaps around them split the screen's width evenly.
    const int count = weChatInstalled ? 2 : 1;
    // On a 1080-point-wide screen with WeChat installed, w = 350 and gap = (1080 − 700) / 3 ≈
    // 126.67. The buttons start at about 126.67 and 603.33, leaving about 126.67 on the right.
    // With QQ alone, gap = (1080 − 350) / 2 = 365, which centres the button.
    const double w = sw * 350 / account::kDesignWidth;
    const double h = sh * 150 / account::kDesignHeight;
    const double y = sh * 1498 / account::kDesignHeight;
    const double gap = (sw - count * w) / (count + 1);
    if (weChatInstalled) {
        creatLoginButtonWithTag(2, "logiMain_wxBtn", Rect(gap, y, w, h), *loginMainView);
        creatLoginButtonWithTag(3, "logiMain_qqBtn", Rect(2 * gap + w, y, w, h), *loginMainView);
    } else {
        creatLoginButtonWithTag(3, "logiMain_qqBtn", Rect(gap, y, w, h), *loginMainView);
    }
    // The other-ways button sits outside the even split, at the bottom right: from 823 to 1074 of
    // the 1080 grid width, at height 1713 of 1920.
    creatLoginButtonWithTag(1, "logiMain_other",
                            Rect(sw * 823 / account::kDesignWidth, sh * 1713 / account::kDesignHeight,
                                 sw * 251 / account::kDesignWidth, sh * 70 / account::kDesignHeight),
                            *loginMainView);
}

void tarnuVc::hidden_loginMainSubViews() {
    if (!loginMainView) return;
    // Removing from the back until the list is empty takes every button off the background, so
    // load_loginMainSubViews will build them anew.
    while (!loginMainView->subviews().empty()) {
        std::shared_ptr<platform::View> last = loginMainView->subviews().back();  // alive while it leaves
        last->removeFromSuperview();
    }
}

void tarnuVc::otherLoginMainView_LayoutSubviews() {
    // The panel starts hidden with its three buttons (tags 4, 5, 6). gotoOtherLoginMainView
    // reveals it, and its back button leads to load_loginMainSubViews.
    otherLoginMainView = baseViewAndHasBackBtn(true, false);
    otherLoginMainView->setHidden(true);
    view()->addSubview(otherLoginMainView);
    creatLoginButtonWithTag(4, "ot_fast_login", Rect(kOtherWaysX, 74.9597, kOtherWaysWidth, kOtherWaysHeight),
                            *otherLoginMainView);
    creatLoginButtonWithTag(5, "ot_mobile_login", Rect(kOtherWaysX, 146.8531, kOtherWaysWidth, kOtherWaysHeight),
                            *otherLoginMainView);
    creatLoginButtonWithTag(6, "ot_vorn_login", Rect(kOtherWaysX, 218.7465, kOtherWaysWidth, kOtherWaysHeight),
                            *otherLoginMainView);
}

void tarnuVc::gotoOtherLoginMainView() {
    hidden_loginMainSubViews();
    if (otherLoginMainView) otherLoginMainView->setHidden(false);
}
