// The order report: every purchased transaction goes to the order server with the App Store
// receipt and its order data, and the server's status decides whether the transaction is finished.
// A paid transaction is finished only on the server's word (status 1 or 14, or a valid sandbox
// receipt): one that the server did not answer stays in the queue and is reported again; one whose
// order data is missing or cannot be signed stays in the queue unreported, and the player is told
// once to ask customer service about it.
#include <string>

#include "api/endpoints.h"
#include "api/form_post.h"
#include "api/request_signing.h"
#include "api/server_reply.h"
#include "core/app_settings.h"
#include "core/base64.h"
#include "core/config.h"
#include "core/numeric_compare.h"
#include "core/utils.h"
#include "pay/pay_order_info.h"
#include "pay/pay_order_journal.h"
#include "pay/unreported_notice.h"
#include "pay/vorn_pay.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/log.h"

namespace {

constexpr const char* kProductMismatch = "购买的项目ID有问题，请重新尝试！";
constexpr std::int64_t kProductMismatchStatus = -1;
// Also what the player is told, once, of a purchase no report can credit.
constexpr const char* kRequestFailed = "数据请求异常，请联系客服！";
constexpr std::int64_t kNoAnswerStatus = -4;
constexpr std::int64_t kUnreadableAnswerStatus = -5;
constexpr std::int32_t kStatusCredited = 1;
constexpr std::int32_t kStatusClosed = 14;
constexpr std::int32_t kStatusSandboxReceipt = 21007;
constexpr const char* kPayType = "apple";
// The first system version whose receipt is the application's receipt file.
constexpr const char* kAppReceiptVersion = "7.0";

std::optional<std::string> bundleIdentifier() {
    return pay::valueText(platform::LaunchContext::current().bundle().infoValue("CFBundleIdentifier"));
}

// The receipt as the form carries it: Base64 on one line, every "+" written "%2B".
std::optional<std::string> formReceipt(const platform::PaymentTransaction& transaction) {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const std::optional<std::string> receipt =
        core::compareNumerically(launch.device().systemVersion, kAppReceiptVersion) < 0
            ? transaction.transactionReceipt()
            : launch.paymentQueue().appStoreReceipt();
    if (!receipt) return std::nullopt;
    std::string text;
    for (const char c : core::base64Encode(*receipt)) {
        if (c == '+') text += "%2B";
        else text += c;
    }
    return text;
}

// The buyer: the login of the time of purchase when the order copy knows it, else the stored one.
std::optional<std::string> buyerSyninfo(const std::optional<pay::JournalEntry>& copy) {
    if (copy && copy->syninfo) return copy->syninfo;
    const std::optional<nlohmann::json> stored = Config::Instance().getUserInfoByKey("sns_syninfo");
    return stored ? pay::valueText(*stored) : std::nullopt;
}

}  // namespace

VornPay::OrderData VornPay::orderDataFor(const platform::PaymentTransaction& transaction) {
    // The order data travels with the payment; when the store handed the payment back without
    // it, the client's own copy stands in.
    OrderData order{pay::readPayOrderInfo(transaction.payment().applicationUsername), journal().entryFor(transaction)};
    if (!order.orderInfo && order.copy) order.orderInfo = order.copy->orderInfo;
    return order;
}

bool VornPay::OrderData::reportable() const { return orderInfo && pay::orderSignable(*orderInfo); }

bool VornPay::unreportable(const platform::PaymentTransaction& transaction) {
    return !orderDataFor(transaction).reportable();
}

void VornPay::tellUnreportedOnce(const platform::PaymentTransaction& transaction) {
    if (unreportedNotice().markTold(transaction.transactionIdentifier()))
        payErrorinfo(kRequestFailed, kProductMismatchStatus);
}

void VornPay::completeTransaction(const platform::PaymentTransaction& transaction) {
    const std::string& productIdentifier = transaction.payment().productIdentifier;
    const std::string& unii = transaction.transactionIdentifier();

    const OrderData order = orderDataFor(transaction);
    if (!order.reportable()) {
        // Nothing to report it with, and finishing it would lose a paid purchase: it stays with
        // the store, and customer service can credit it.
        platform::log("pay: purchased transaction " + unii + " has no usable order data; it stays unfinished");
        tellUnreportedOnce(transaction);
        return;
    }
    const std::optional<pay::JournalEntry>& copy = order.copy;
    const std::optional<nlohmann::json>& orderInfo = order.orderInfo;

    const bool productMatches = pay::memberText(*orderInfo, "pid") == productIdentifier;
    if (!productMatches) payErrorinfo(kProductMismatch, kProductMismatchStatus);

    const std::string time = api::RequestTime();
    api::FieldValues fields = {
        {"bid", bundleIdentifier()},
        {"receipt", formReceipt(transaction)},
        {"syninfo", buyerSyninfo(copy)},
        {"paytype", kPayType},
        {"amount", pay::memberText(*orderInfo, "price")},
        {"gameid", pay::memberText(*orderInfo, "gid")},
        {"serverid", pay::memberText(*orderInfo, "sid")},
        {"pid", productIdentifier},
        {"client", AppSettings::Get().PayClientTag},
        {"unii", unii},
    };
    const std::optional<std::string> goodid = pay::memberText(*orderInfo, "goodid");
    const std::optional<std::string> ext = pay::memberText(*orderInfo, "ext");
    if (goodid && orderInfo->contains("ext") && !Utils::stringIsEmpty((*orderInfo)["ext"])) {
        fields.emplace_back("ext", ext);
        fields.emplace_back("goodid", goodid);
    }
    const api::Request report(api::Call::OrderReport, std::move(fields), time);

    if (report.signSource().find("(null)") != std::string::npos) {
        // What the order data cannot mend (the bundle's own identifier missing): the server could
        // not credit it, and finishing it would lose it.
        if (productMatches) payErrorinfo(kProductMismatch, kProductMismatchStatus);
        platform::log("pay: purchased transaction " + unii + " cannot be signed; it stays unfinished");
        return;
    }

    const platform::HttpResponse response = api::postFormSynchronously(report);
    if (!response.answered()) {
        payErrorinfo(kRequestFailed, kNoAnswerStatus);
        return;
    }
    const std::optional<api::ServerReply> reply = api::readReplyObject(response.body);
    if (!reply) {
        payErrorinfo(kRequestFailed, kUnreadableAnswerStatus);
        return;
    }

    switch (reply->status) {
    case kStatusCredited:
        finish(transaction);
        paySuccess(api::replyInteger(reply->data));
        break;
    case kStatusClosed:
        finish(transaction);
        payErrorinfo(reply->info, kStatusClosed);
        break;
    case kStatusSandboxReceipt:
        verifyPurchaseWithPaymentTransaction(transaction);
        break;
    default:
        payErrorinfo(reply->info, reply->status);
        break;
    }
}
