// The replies of the four login requests: the common reading of account_request_course, then each
// request's own success steps. Every login ends with the cookies handed over and the game opened.
#include <memory>
#include <optional>
#include <string>

#include "account/account_request_course.h"
#include "core/config.h"
#include "platform/views/hud.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr std::int32_t kAccountLoginType = 2;
constexpr std::int32_t kOpenLoginType = 3;

}  // namespace

void tarnuVc::historyLoginSucceeded(const platform::HttpResponse& reply) {
    const std::optional<account::AcceptedLogin> login = account::acceptLogin(*this, reply);
    if (!login) return;
    // The login type, the current user and the saved accounts stay as they are.
    gotbbsLoginWithCookies(login->cookies);
    gotogame();
}

void tarnuVc::loginSucceeded(const platform::HttpResponse& reply, const std::string& userName,
                             const std::string& passwordHash) {
    const std::optional<account::AcceptedLogin> login = account::acceptLogin(*this, reply);
    if (!login) return;
    gotbbsLoginWithCookies(login->cookies);
    setLogintype(kAccountLoginType);
    currentuser = userName;
    saveHistoryUserInfo(currentuser, passwordHash);
    gotogame();
}

void tarnuVc::fastRegSucceeded(const platform::HttpResponse& reply, const std::string& userName,
                               const std::string& passwordHash) {
    // A successful registration is a login.
    loginSucceeded(reply, userName, passwordHash);
}

void tarnuVc::openLoginSucceeded(const platform::HttpResponse& reply, const std::shared_ptr<platform::Hud>& hud) {
    if (hud) hud->hide(true);
    const std::optional<account::AcceptedLogin> login = account::acceptLogin(*this, reply);
    if (!login) return;
    setLogintype(kOpenLoginType);
    gotbbsLoginWithCookies(login->cookies);
    gotogame();
}

void tarnuVc::requestFailedToast() {
    // Shown only while the flag is still up, as it was when the request went out.
    if (Config::Instance().isNetworkRunning()) account::showNoNetworkBar(*this);
}

void tarnuVc::openLoginFailed(const std::shared_ptr<platform::Hud>& hud) {
    if (hud) hud->hide(true);
    requestFailedToast();
}
