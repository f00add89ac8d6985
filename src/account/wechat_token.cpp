/*
 * Trades a WeChat authorization code for the player's union id and passes it to the open login.
 * requestWeChatIdentity builds the address on the calling thread and fetchWeChatToken runs the GET
 * on the background queue. The reply is then posted to the main loop, where weChatTokenArrived
 * reads it with unionIdOfTokenReply and either calls OpenLogin with type "wx" or shows the failure
 * alert. The controller is held only weakly across the hop.
 */
#include "account/wechat_token.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "core/utf8.h"
#include "core/utils.h"
#include "shell/tarnu_vc.h"

namespace account {

namespace {

constexpr const char* kOpenTypeWeChat = "wx";

// The settings' address format: each "%@" in turn takes the next value.
std::string fillPlaceholders(const std::string& format, std::initializer_list<std::string> values) {
    std::string filled;
    std::size_t from = 0;
    // Example: "a=%@&b=%@" with x and y gives "a=x&b=y"; values beyond the last "%@" are dropped,
    // and extra "%@" stay as written.
    for (const std::string& value : values) {
        const std::size_t at = format.find("%@", from);
        if (at == std::string::npos) break;
        filled.append(format, from, at - from).append(value);
        from = at + 2;
    }
    return filled.append(format, from, std::string::npos);
}

}  // namespace

std::string weChatTokenAddress(const std::string& code) {
    const AppSettings& settings = AppSettings::Get();
    // Each value is encoded before it is put in, so the format's own characters are left as they
    // are.
    return fillPlaceholders(settings.WeChatTokenEndpoint,
                            {Utils::urlEncodedString(settings.WeChatAppId),
                             Utils::urlEncodedString(settings.WeChatAppSecret), Utils::urlEncodedString(code)});
}

std::optional<std::string> unionIdOfTokenReply(const std::string& reply) {
    // No JSON text holds a zero byte; a parser could take it for the end and read a prefix.
    if (reply.find('\0') != std::string::npos) return std::nullopt;
    const std::optional<nlohmann::json> parsed = Utils::toArrayOrNSDictionary(reply);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto found = parsed->find("unionid");
    if (found == parsed->end() || !found->is_string() || Utils::stringIsEmpty(*found)) return std::nullopt;
    return found->get<std::string>();
}

void requestWeChatIdentity(tarnuVc& controller, const std::string& code) {
    std::weak_ptr<platform::ViewController> weak = controller.weak_from_this();
    platform::BackgroundQueue::global().async(
        [address = weChatTokenAddress(code), code, weak](platform::BackgroundQueue::Job& job) {
            std::optional<std::string> reply = fetchWeChatToken(job, address);
            job.postToMain([weak, code, reply = std::move(reply)] {
                // The lock happens on the main loop, so a controller destroyed during the request
                // gets no callback.
                if (auto alive = std::static_pointer_cast<tarnuVc>(weak.lock()))
                    weChatTokenArrived(*alive, code, reply);
            });
        });
}

std::optional<std::string> fetchWeChatToken(platform::BackgroundQueue::Job& job, const std::string& address) {
    platform::HttpRequest request;
    request.url = address;
    platform::HttpResponse response = job.sendSync(request);
    // A body that is not valid UTF-8 counts as no reply and ends in the failure alert.
    if (!response.answered() || !core::isValidUtf8(response.body)) return std::nullopt;
    return std::move(response.body);
}

void weChatTokenArrived(tarnuVc& controller, const std::string& code, const std::optional<std::string>& reply) {
    // Without a union id there is no identity to log in with: the open login would only carry
    // "(null)" to the account server.
    const std::optional<std::string> unionId = reply ? unionIdOfTokenReply(*reply) : std::nullopt;
    if (!unionId) {
        showWeChatAuthFailed(controller);
        return;
    }
    controller.OpenLogin(unionId, kOpenTypeWeChat, code);
}

void showWeChatAuthFailed(tarnuVc& controller) {
    Utils::alertTitle("提示", kWeChatAuthFailedText, &controller, "取消");
}

}  // namespace account
