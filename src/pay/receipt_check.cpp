// The sandbox receipt check: a receipt the order server says belongs to the App Store's test
// environment is checked with the store's sandbox verification service by the client itself.
#include <string>

#include "core/app_settings.h"
#include "core/base64.h"
#include "core/utils.h"
#include "pay/server_answer.h"
#include "pay/vorn_pay.h"
#include "platform/launch/launch_context.h"

namespace {

constexpr const char* kCheckFailed = "二次验证购买过程中发生错误";
constexpr const char* kNotVerified = "购买失败，未通过验证！";
constexpr std::int64_t kNotVerifiedStatus = -2;

// Only a status of 0 says valid; an answer that is not a JSON object, or whose status is missing or
// not a number, does not.
bool receiptVerified(const std::string& body) {
    const std::optional<nlohmann::json> answer = Utils::toArrayOrNSDictionary(body);
    if (!answer || !answer->is_object()) return false;
    const auto status = answer->find("status");
    if (status == answer->end()) return false;
    if (status->is_number()) return *status == 0;
    return status->is_string() && *status == "0";
}

}  // namespace

void VornPay::verifyPurchaseWithPaymentTransaction(const platform::PaymentTransaction& transaction) {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const std::optional<std::string> receipt = launch.paymentQueue().appStoreReceipt();
    // Base64 has no character that needs escaping inside a JSON string.
    const std::string receiptText = receipt ? core::base64Encode(*receipt) : std::string("(null)");

    platform::HttpRequest check;
    check.method = "POST";
    check.url = AppSettings::Get().ReceiptVerifyUrl;
    check.body = "{\"receipt-data\" : \"" + receiptText + "\"}";
    const platform::HttpResponse response = launch.http().sendSync(check);
    if (!response.answered()) {
        payErrorinfo(kCheckFailed, pay::requestErrorCode(response.error));
        return;
    }

    if (!receiptVerified(response.body)) {
        payErrorinfo(kNotVerified, kNotVerifiedStatus);
        return;
    }
    finish(transaction);
}
