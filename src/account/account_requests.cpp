// The four login requests of the account panels and the social logins: input checks, network
// test, signed address, post. Their replies are handled in account_replies.cpp.
#include <memory>
#include <optional>
#include <string>

#include "account/account_request_course.h"
#include "api/endpoints.h"
#include "core/config.h"
#include "core/utils.h"
#include "platform/views/hud.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kLoadingText = "正在加载";

// A field that does not exist has no text; an existing one has its text as typed.
std::optional<std::string> typedText(const std::shared_ptr<platform::TextField>& field) {
    // A field that has not been built counts as empty, so login_click shows the empty-field alert
    // instead of crashing.
    if (!field) return std::nullopt;
    return field->text();
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

void tarnuVc::historyLogin_click() {
    if (!account::networkTestPasses(*this)) return;
    std::optional<std::string> savedHash;
    // Without a current user, both the username and the pwd go out as nullopt.
    if (currentuser) {
        // Only a text entry is a saved hash; anything else counts as no saved account.
        if (const auto found = historyUsers.find(*currentuser); found != historyUsers.end() && found->is_string())
            savedHash = found->get<std::string>();
    }
    const api::Request request(api::Call::HistoryLogin, {{"username", currentuser}, {"pwd", savedHash}});
    account::postAccountRequest(
        *this, request, [](tarnuVc& self, const platform::HttpResponse& reply) { self.historyLoginSucceeded(reply); },
        [](tarnuVc& self, const platform::HttpResponse&) { self.requestFailedToast(); });
}

void tarnuVc::login_click() {
    const std::optional<std::string> name = typedText(txt_Name);
    const std::optional<std::string> password = typedText(txt_Pwd);
    // Spaces count as text: the server judges them.
    if (!hasText(name)) {
        Utils::alertTitle("提示", "用户名/手机不能为空", this, "我知道了");
        return;
    }
    if (!hasText(password)) {
        Utils::alertTitle("提示", "密码不能为空", this, "我知道了");
        return;
    }
    // The input checks come first, so an empty field still gets its alert while the network is
    // off.
    if (!account::networkTestPasses(*this)) return;
    // Only the MD5 of the password is sent, and the same hash is handed to loginSucceeded to be
    // saved.
    const std::string hash = Config::md5(*password);
    const api::Request request(api::Call::Login, {{"username", name}, {"password", hash}});
    account::postAccountRequest(
        *this, request,
        [userName = *name, hash](tarnuVc& self, const platform::HttpResponse& reply) {
            self.loginSucceeded(reply, userName, hash);
        },
        [](tarnuVc& self, const platform::HttpResponse&) { self.requestFailedToast(); });
}

void tarnuVc::reg_click() {
    // A missing field counts as an empty string here, and checkValidityUserName decides whether
    // that may go on.
    const std::string name = typedText(reg_txt_Name).value_or("");
    const std::string password = typedText(reg_txt_Pwd).value_or("");
    if (!checkValidityUserName(name, password)) return;
    if (!account::networkTestPasses(*this)) return;
    const std::string hash = Config::md5(password);
    const api::Request request(api::Call::FastRegVorn, {{"username", name}, {"pwd", hash}});
    account::postAccountRequest(
        *this, request,
        [name, hash](tarnuVc& self, const platform::HttpResponse& reply) { self.fastRegSucceeded(reply, name, hash); },
        [](tarnuVc& self, const platform::HttpResponse&) { self.requestFailedToast(); });
}

void tarnuVc::OpenLogin(const std::optional<std::string>& openid, const std::string& openType,
                        const std::optional<std::string>& token) {
    if (!account::networkTestPasses(*this)) return;
    const api::Request request(api::Call::OpenLogin, {{"openid", openid}, {"opentype", openType}, {"token", token}});
    // The HUD is shared by both callbacks, so whichever of them runs hides it, and the callbacks
    // keep it alive until the reply arrives.
    auto hud = std::make_shared<platform::Hud>(*view());
    Utils::showHUD(kLoadingText, *view(), hud);
    account::postAccountRequest(
        *this, request,
        [hud](tarnuVc& self, const platform::HttpResponse& reply) { self.openLoginSucceeded(reply, hud); },
        [hud](tarnuVc& self, const platform::HttpResponse&) { self.openLoginFailed(hud); });
}
