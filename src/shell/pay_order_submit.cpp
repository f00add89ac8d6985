// The page's purchase request: the PayInfo is checked, the App Store product of the page's product
// id is looked up on the maker's server, and the purchase object buys it. The controller is also the
// purchase object's delegate and shows a failed purchase in an alert.
#include <string>

#include "api/endpoints.h"
#include "api/form_post.h"
#include "api/server_reply.h"
#include "core/config.h"
#include "core/utils.h"
#include "pay/pay_order_info.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kTitle = "提示";
constexpr const char* kUnderstood = "我知道了";
constexpr const char* kNoNetwork = "网络无连接";
constexpr const char* kCancel = "取消";
constexpr const char* kBadIds = "购买商品ID或区服ID信息错误";
constexpr const char* kSubmitRequestFailed = "数据请求异常，请联系客服！";
constexpr const char* kPurchaseFailed = "交易失败";
constexpr const char* kApplePay = "apple";

bool has(const nlohmann::json& payInfo, const char* key) {
    const auto found = payInfo.find(key);
    return found != payInfo.end() && !found->is_null();
}

// The order would be incomplete without a game id, and the order server could not credit it; nor
// could it credit one whose game and server ids put "(null)" into the order signature. Either way
// the player would pay for nothing, so the purchase never starts.
bool idsValid(const nlohmann::json& payInfo, const std::string& productId) {
    const auto payType = payInfo.find("paytype");
    return payType != payInfo.end() && *payType == kApplePay && has(payInfo, "serverid") &&
           !Utils::stringIsEmpty(productId) && has(payInfo, "gameid") &&
           pay::joinsWithoutNull({pay::memberText(payInfo, "gameid"), pay::memberText(payInfo, "serverid")});
}

}  // namespace

void tarnuVc::PayOrderSubmit(const nlohmann::json& body) {
    if (!Config::Instance().isNetworkRunning()) {
        Utils::alertTitle(kTitle, kNoNetwork, this, kCancel);
        return;
    }
    const nlohmann::json payInfo = body.is_object() ? body : nlohmann::json::object();
    const std::string productId = pay::memberText(payInfo, "productid").value_or("(null)");
    if (!idsValid(payInfo, productId)) {
        Utils::alertTitle(kTitle, kBadIds, this, kUnderstood);
        return;
    }

    const api::Request lookup(api::Call::ProductLookup, {{"pid", productId}});
    const platform::HttpResponse response = api::postFormSynchronously(lookup);
    const std::optional<api::ServerReply> reply =
        response.answered() ? api::readReplyObject(response.body) : std::nullopt;
    if (!reply) {
        Utils::alertTitle(kTitle, kSubmitRequestFailed, this, kUnderstood);
        return;
    }
    if (!reply->succeeded()) {
        Utils::alertTitle(kTitle, reply->info, this, kUnderstood);
        return;
    }

    // The page's own dictionary stays as it is; a product id that is no text or number is left out,
    // as a missing one is.
    nlohmann::json handOver = payInfo;
    handOver.erase("productid");
    if (const std::optional<std::string> appStoreId = pay::valueText(reply->data);
        appStoreId && (reply->data.is_string() || reply->data.is_number()))
        handOver["productid"] = *appStoreId;
    if (vornPay) vornPay->applePayWithInfo(handOver);
}

void tarnuVc::vornPaySuccess(std::int64_t /*data*/) {}

void tarnuVc::vornPayError(const nlohmann::json& payErrorInfo) {
    std::optional<std::string> message;
    if (payErrorInfo.is_object() && payErrorInfo.contains("info") && payErrorInfo["info"].is_string())
        message = payErrorInfo["info"].get<std::string>();
    Utils::alertTitle(kPurchaseFailed, message, this, kUnderstood);
}
