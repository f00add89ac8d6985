// Methods of the root controller whose features are still to come: the login panels and forms, the
// social logins, sharing and the purchase. Each panel builder makes its panel as an empty hidden
// view kept in its instance variable, so that the frames, the start-up decision, the logout and
// gotogame already work on them; the other methods do nothing yet. Each moves to the file of its
// feature when that feature is built.
#include <memory>

#include "platform/launch_context.h"
#include "shell/tarnu_vc.h"

namespace {

// The panel width and the frame of the account-login panel, which the other panels copy.
constexpr double kPanelWidth = 316;
constexpr double kPanelHeight = 302.9336;

std::shared_ptr<platform::View> hiddenPanel(platform::View& root) {
    auto panel = std::make_shared<platform::View>();
    panel->setHidden(true);
    root.addSubview(panel);
    return panel;
}

}  // namespace

// ---- Login panels ----------------------------------------------------------------------------

void tarnuVc::loginMainView_Layout() {
    loginMainView = std::make_shared<platform::ImageView>(view()->bounds());
    loginMainView->setUserInteractionEnabled(true);
    loginMainView->setHidden(true);
    view()->addSubview(loginMainView);
    load_loginMainSubViews();
}

void tarnuVc::load_loginMainSubViews() {}

void tarnuVc::hidden_loginMainSubViews() {
    if (!loginMainView) return;
    while (!loginMainView->subviews().empty()) {
        std::shared_ptr<platform::View> last = loginMainView->subviews().back();  // alive while it leaves
        last->removeFromSuperview();
    }
}

void tarnuVc::otherLoginMainView_LayoutSubviews() { otherLoginMainView = hiddenPanel(*view()); }

void tarnuVc::historyLoginView_Load() {
    if (!historyLoginView) {
        historyLoginView = hiddenPanel(*view());
        if (vnLoginView) historyLoginView->setFrame(vnLoginView->frame());
    }
    historyLoginView->setHidden(false);
}

void tarnuVc::meDropDownDelegateMethod(const std::string& /*item*/, const std::string& /*action*/) {}

void tarnuVc::setViewFrame() {
    const platform::Rect screen = platform::LaunchContext::current().mainScreen().bounds();
    const platform::Rect frame((screen.width() - kPanelWidth) / 2, screen.height() * 964 / 1920, kPanelWidth,
                               kPanelHeight);
    if (vnLoginView) vnLoginView->setFrame(frame);
    for (const auto& panel : {otherLoginMainView, fastRegView, mobileRegView})
        if (panel) panel->setFrame(frame);
}

// ---- Forms -----------------------------------------------------------------------------------

void tarnuVc::vnLoginView_LayoutSubviews() { vnLoginView = hiddenPanel(*view()); }

void tarnuVc::fastRegView_LayoutSubviews() { fastRegView = hiddenPanel(*view()); }

void tarnuVc::mobileRegView_LayoutSubviews() { mobileRegView = hiddenPanel(*view()); }

// Passes every form until the forms bring their own check.
bool tarnuVc::checkValidityUserName(const std::string& /*userName*/, const std::string& /*password*/) { return true; }

void tarnuVc::keyboardWasShown(const platform::Notification& /*notification*/) {}

void tarnuVc::tapDown() { view()->endEditing(true); }

bool tarnuVc::textFieldShouldReturn(platform::TextField& /*field*/) { return true; }

void tarnuVc::textFieldDidEndEditing(platform::TextField& /*field*/) {}

bool tarnuVc::shouldChangeCharactersInRange(platform::TextField& /*field*/, platform::TextRange /*range*/,
                                            const std::string& /*replacement*/) {
    return true;
}

// ---- Social login ----------------------------------------------------------------------------

void tarnuVc::click_wx_Login() {}

void tarnuVc::click_qq_Login() {}

void tarnuVc::click_sina_Login() {}

void tarnuVc::loginWxSuccessed(const platform::Notification& /*notification*/) {}

void tarnuVc::loginWbSuccessed(const platform::Notification& /*notification*/) {}

void tarnuVc::loginQqSuccessed() {}

void tarnuVc::tencentDidLogin() { loginQqSuccessed(); }

// ---- Sharing ---------------------------------------------------------------------------------

void tarnuVc::getharecontent(const nlohmann::json& /*body*/) {}

void tarnuVc::shareSuccessed() {}

void tarnuVc::showShareView() {}

void tarnuVc::qqShareResponse(const platform::QqShareResponse& /*response*/) {}

void tarnuVc::onResp(const platform::QqShareResponse& response) { qqShareResponse(response); }

// ---- Purchase --------------------------------------------------------------------------------

void tarnuVc::PayOrderSubmit(const nlohmann::json& /*payInfo*/) {}

void tarnuVc::vornPaySuccess(std::int64_t /*data*/) {}

void tarnuVc::vornPayError(const nlohmann::json& /*payErrorInfo*/) {}
