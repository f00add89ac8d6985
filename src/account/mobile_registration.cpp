// The phone registration: the form's checks, then the unsigned registration request with the SMS id
// and the typed code. A successful registration is a login.
#include <optional>
#include <string>

#include "account/account_request_course.h"
#include "api/endpoints.h"
#include "core/config.h"
#include "core/utils.h"
#include "shell/tarnu_vc.h"

namespace {

std::string textOf(const std::shared_ptr<platform::TextField>& field) { return field ? field->text() : std::string(); }

}  // namespace

void tarnuVc::mobile_reg_click() {
    const std::string mobile = textOf(mobile_txt_Name);
    const std::string password = textOf(mobile_txt_Pwd);
    // The number is held to the user-name rule only: it becomes the account's user name.
    if (!checkValidityUserName(mobile, password)) return;
    const std::string code = textOf(mobile_txt_Vcode);
    if (code.empty()) {
        Utils::alertTitle("提示", "请输入验证码！", this, "我知道了");
        return;
    }
    if (smsid <= 0) {
        Utils::alertTitle("提示", "验证码有误，请确认后再试！", this, "我知道了");
        return;
    }
    if (!account::networkTestPasses(*this)) return;

    const std::string hash = Config::md5(password);
    const api::Request request(
        api::Call::MobileRegVorn,
        {{"username", mobile}, {"pwd", hash}, {"smsid", std::to_string(smsid)}, {"vcode", code}});
    account::postAccountRequest(
        *this, request,
        [mobile, hash](tarnuVc& self, const platform::HttpResponse& reply) {
            self.mobileRegSucceeded(reply, mobile, hash);
        },
        [](tarnuVc& self, const platform::HttpResponse&) { self.requestFailedToast(); });
}

void tarnuVc::mobileRegSucceeded(const platform::HttpResponse& reply, const std::string& userName,
                                 const std::string& passwordHash) {
    // A phone registration ends like an account login.
    loginSucceeded(reply, userName, passwordHash);
}
