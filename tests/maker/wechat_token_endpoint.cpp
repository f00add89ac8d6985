#include "maker/wechat_token_endpoint.h"

#include <memory>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "maker/account_server.h"
#include "maker/stand_in_server.h"

namespace maker {

namespace {

// Shared by every request the handler answers, on the server's threads; the mutex keeps concurrent
// checks of the same code from both succeeding.
struct UsedCodes {
    std::mutex mutex;
    std::set<std::string> codes;

    // True only the first time a code is seen, because set::insert reports false for a duplicate.
    bool firstUse(const std::string& code) {
        std::lock_guard lock(mutex);
        return codes.insert(code).second;
    }
};

Reply weChatError(int code, const std::string& message) {
    return Reply::json({{"errcode", code}, {"errmsg", message}});
}

// The code is consumed only after the app id, secret and grant type pass, so a request rejected
// earlier leaves its code usable. A missing query value is an empty optional and never equals the
// setting.
Reply answer(const RecordedRequest& request, UsedCodes& used) {
    const AppSettings& settings = AppSettings::Get();
    if (request.queryValue("appid") != settings.WeChatAppId) return weChatError(40013, "invalid appid");
    if (request.queryValue("secret") != settings.WeChatAppSecret) return weChatError(40125, "invalid appsecret");
    if (request.queryValue("grant_type") != "authorization_code") return weChatError(40002, "invalid grant_type");
    const std::optional<std::string> code = request.queryValue("code");
    if (!code || code->empty()) return weChatError(41008, "missing code");
    if (!used.firstUse(*code)) return weChatError(40163, "code been used");
    // Salting with "token:" keeps these values apart from the union id, which uses "unionid:"; the
    // refresh token starts eight characters into the same digest.
    const std::string digest = md5Hex("token:" + *code);
    return Reply::json({{"access_token", "ACCESS_" + digest.substr(0, 24)},
                        {"expires_in", 7200},
                        {"refresh_token", "REFRESH_" + digest.substr(8, 24)},
                        {"openid", "o" + digest.substr(0, 27)},
                        {"scope", "snsapi_userinfo"},
                        {"unionid", weChatUnionIdFor(*code)}});
}

}  // namespace

std::string weChatTokenPath() {
    const std::string& endpoint = AppSettings::Get().WeChatTokenEndpoint;
    const std::size_t hostStart = endpoint.find("://");
    const std::size_t pathStart = endpoint.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
    if (pathStart == std::string::npos) return "/";
    return endpoint.substr(pathStart, endpoint.find('?', pathStart) - pathStart);
}

std::string weChatUnionIdFor(const std::string& code) { return "oU" + md5Hex("unionid:" + code).substr(0, 26); }

// Each call makes a fresh record of used codes, and a later registration on the same path replaces
// the handler and its record.
void registerWeChatTokenEndpoint(StandInServer& server) {
    auto used = std::make_shared<UsedCodes>();
    server.handle(weChatTokenPath(), [used](const RecordedRequest& request) { return answer(request, *used); });
}

}  // namespace maker
