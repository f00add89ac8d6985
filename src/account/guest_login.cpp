// The guest login: one tap asks the account server for a guest account, or logs the guest stored in
// the keychain in again. The server sends a new guest's password enciphered with the built-in
// public key; only that block is stored, and the private key reveals it when it is needed.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "account/account_request_course.h"
#include "api/endpoints.h"
#include "core/config.h"
#include "core/hb_rsa_handler.h"
#include "core/utils.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kGuestNameKey = "fastloginusername";
constexpr const char* kGuestPasswordKey = "fastloginpwd";
constexpr std::int32_t kGuestLoginType = 1;

// The MD5 of the deciphered password; nullopt when there is nothing to decipher or it does not
// decipher, so that no hash of a password nobody knows is ever sent or saved.
std::optional<std::string> passwordHash(HBRSAHandler* handler, const std::optional<std::string>& block) {
    if (!handler || Utils::stringIsEmpty(block)) return std::nullopt;
    return Config::md5(handler->decryptWithPrivatecKey(*block));
}

// A text member of the reply's "data"; anything but a text counts as missing.
std::optional<std::string> dataText(const nlohmann::json& data, const char* name) {
    if (!data.is_object()) return std::nullopt;
    const auto found = data.find(name);
    if (found == data.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Whether the reply claims a new guest account: a "fastloginpwd" that is not missing, null or empty
// text. Whether it is usable is another matter.
bool announcesNewGuest(const nlohmann::json& data) {
    if (!data.is_object()) return false;
    const auto found = data.find(kGuestPasswordKey);
    if (found == data.end() || found->is_null()) return false;
    return !found->is_string() || !Utils::stringIsEmpty(found->get<std::string>());
}

}  // namespace

void tarnuVc::click_fast_Login() {
    if (!account::networkTestPasses(*this)) return;
    const std::optional<std::string> storedName = getKeyChainVaule(kGuestNameKey);
    const std::optional<std::string> storedPwd = getKeyChainVaule(kGuestPasswordKey);

    api::FieldValues credentials;
    if (!Utils::stringIsEmpty(storedName) && !Utils::stringIsEmpty(storedPwd)) {
        // Stored credentials whose password does not decipher go unsent, as incomplete ones do.
        if (const std::optional<std::string> hash = passwordHash(handler.get(), storedPwd))
            credentials = {{"username", storedName}, {"pwd", hash}};
    }
    const api::Request request(api::Call::FastLogin, std::move(credentials));
    account::postAccountRequest(
        *this, request,
        [storedName, storedPwd](tarnuVc& self, const platform::HttpResponse& reply) {
            self.guestLoginReplyOk(reply, storedName, storedPwd);
        },
        [](tarnuVc& self, const platform::HttpResponse&) { self.requestFailedToast(); });
}

void tarnuVc::guestLoginReplyOk(const platform::HttpResponse& reply, const std::optional<std::string>& storedName,
                                const std::optional<std::string>& storedPwd) {
    const std::optional<account::AcceptedLogin> login = account::acceptLogin(*this, reply);
    if (!login) return;
    const nlohmann::json& data = login->reply.data;
    const std::optional<std::string> newPwd = dataText(data, kGuestPasswordKey);
    const std::optional<std::string> newName = dataText(data, "username");
    if (announcesNewGuest(data) && (Utils::stringIsEmpty(newPwd) || Utils::stringIsEmpty(newName))) {
        // Keeping half of a new pair would leave the keychain with a name and a password of two
        // accounts, and every later tap would send them: a failed login, and nothing changes.
        Utils::alertTitle("提示", login->reply.info, this, "取消");
        return;
    }
    gotbbsLoginWithCookies(login->cookies);
    setLogintype(kGuestLoginType);

    if (Utils::stringIsEmpty(newPwd)) {
        // The server logged the stored guest in.
        currentuser = storedName;
        if (const std::optional<std::string> hash = passwordHash(handler.get(), storedPwd))
            saveHistoryUserInfo(currentuser, hash);
        gotogame();
        return;
    }

    // A new guest account: the game opens from the result panel's button.
    setKeyChainVaule(newPwd, kGuestPasswordKey);
    setKeyChainVaule(newName, kGuestNameKey);
    currentuser = newName;
    if (const std::optional<std::string> hash = passwordHash(handler.get(), newPwd))
        saveHistoryUserInfo(currentuser, hash);
    gotofastLoginSuccessedView(newName, newPwd);
}
