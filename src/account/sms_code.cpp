// The code button's request: the account server sends an SMS code to the typed phone number and
// answers the id under which it keeps it. A synchronous form POST, signed without the signing key.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "api/endpoints.h"
#include "api/form_post.h"
#include "api/server_reply.h"
#include "core/number_text.h"
#include "core/utils.h"
#include "core/vorn_count_down_button.h"
#include "shell/tarnu_vc.h"

namespace {

// The SMS id of a reply's "data": a JSON integer (a fraction cut, saturated to 64 bits), or a
// numeric text by its leading number; anything else is 0, which no registration accepts.
std::int64_t smsIdOf(const nlohmann::json& data) {
    switch (data.type()) {
    case nlohmann::json::value_t::number_integer:
        return data.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
        const auto value = data.get<std::uint64_t>();
        constexpr auto highest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return value > highest ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(value);
    }
    case nlohmann::json::value_t::number_float: {
        const double value = data.get<double>();
        // Outside the range (or not a number) there is no id to keep.
        if (!(value > -9.2e18 && value < 9.2e18)) return 0;
        return static_cast<std::int64_t>(value);
    }
    case nlohmann::json::value_t::string:
        return core::longLongValue(data.get_ref<const std::string&>());
    default:
        return 0;
    }
}

}  // namespace

void tarnuVc::btnVcode_click() {
    const std::string mobile = mobile_txt_Name ? mobile_txt_Name->text() : std::string();
    if (!Utils::isValidateMobile(mobile)) {
        Utils::alertTitle("提示", "请填写正确的手机号码！", this, "确定");
        return;
    }
    // The network flag is not consulted: the exchange itself tells.
    const api::Request request(api::Call::SendSms, {{"mobile", mobile}});
    const platform::HttpResponse reply = api::postFormSynchronously(request);
    if (!reply.answered()) {
        requestFailedToast();
        return;
    }
    const api::ServerReply answer = api::readServerReply(reply.body);
    if (answer.succeeded()) {
        smsid = smsIdOf(answer.data);
        if (btnVcode) {
            std::weak_ptr<tarnuVc> weak = std::static_pointer_cast<tarnuVc>(weak_from_this().lock());
            btnVcode->addToucheHandler([weak](VornCountDownButton& button, long tag) {
                if (auto alive = weak.lock()) alive->startSmsCountdown(button, tag);
            });
        }
    }
    Utils::alertTitle("提示", answer.info, this, "确定");
}
