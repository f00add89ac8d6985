// Methods of the root controller whose features are still to come: the login panels and forms, the
// social logins, sharing and the purchase. Each panel builder makes its panel as an empty hidden
// view kept in its instance variable, so that the frames, the start-up decision, the logout and
// gotogame already work on them; the other methods do nothing yet. Each moves to the file of its
// feature when that feature is built.
#include <memory>

#include "platform/launch_context.h"
#include "shell/tarnu_vc.h"

namespace {

std::shared_ptr<platform::View> hiddenPanel(platform::View& root) {
    auto panel = std::make_shared<platform::View>();
    panel->setHidden(true);
    root.addSubview(panel);
    return panel;
}

}  // namespace

// ---- Forms -----------------------------------------------------------------------------------

void tarnuVc::mobileRegView_LayoutSubviews() { mobileRegView = hiddenPanel(*view()); }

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
