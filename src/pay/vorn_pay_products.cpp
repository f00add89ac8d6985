// The product request of a purchase start and the payment that follows its answer.
#include <algorithm>

#include "core/config.h"
#include "core/utils.h"
#include "pay/pay_order_info.h"
#include "pay/pay_order_journal.h"
#include "pay/vorn_pay.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/log.h"
#include "platform/views/application.h"
#include "platform/views/hud.h"
#include "platform/views/window.h"

namespace {

// Message passed to payErrorinfo, with kNoProductsStatus as the status, when the store answers
// with no products at all.
constexpr const char* kNoProducts = "没有商品！";
constexpr std::int64_t kNoProductsStatus = -9;
// Message for a product request the store reports as failed; its status is the store error's code,
// not a fixed value.
constexpr const char* kProductRequestFailed = "请求商品失败";

// The stored login's sns_syninfo, which the order report names the buyer with.
std::optional<std::string> storedSyninfo() {
    // nullopt when the stored login has no such key, or when valueText gives no text for the value
    // found.
    const std::optional<nlohmann::json> value = Config::Instance().getUserInfoByKey("sns_syninfo");
    return value ? pay::valueText(*value) : std::nullopt;
}

}  // namespace

// The request is stored with a snapshot of applePayInfo_ before start(), so its answer is matched
// to the PayInfo it began with, even if another purchase starts meanwhile. The HUD shown here is
// hidden by requestDidFinish; it goes on the key window, or on the screen's bounds when there is
// none.
void VornPay::requestProductData(const std::string& productIdentifier) {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    // Only the newest HUD is kept; an earlier one must not stay on screen with nothing to hide it.
    if (progressHud_) progressHud_->hide(true);
    platform::Window* keyWindow = launch.application().keyWindow();
    progressHud_ = keyWindow ? std::make_shared<platform::Hud>(*keyWindow)
                             : std::make_shared<platform::Hud>(launch.mainScreen().bounds());
    progressHud_->setRemoveFromSuperViewOnHide(true);
    Utils::showHUD(std::nullopt, progressHud_);

    auto request = platform::ProductsRequest::make({productIdentifier});
    request->setDelegate(this);
    productRequests_.push_back({request, applePayInfo_});
    request->start();
}

void VornPay::didReceiveResponse(platform::ProductsRequest& request, const platform::ProductsResponse& response) {
    productsRequest(request, response);
}

void VornPay::didFail(platform::ProductsRequest& failed, const platform::StoreError& error) { request(failed, error); }

void VornPay::didFinish(platform::ProductsRequest& request) { requestDidFinish(request); }

// The request stays in productRequests_ here; requestDidFinish or request() removes it. If the
// request was already forgotten, the current applePayInfo_ stands in for its PayInfo. When no
// product matches "productid", including when the PayInfo has none, no payment is added and no
// error reaches the delegate. For example, products [A, B] with "productid" B choose B.
void VornPay::productsRequest(platform::ProductsRequest& request, const platform::ProductsResponse& response) {
    if (response.products.empty()) {
        payErrorinfo(kNoProducts, kNoProductsStatus);
        return;
    }
    const nlohmann::json* payInfo = payInfoFor(request);
    const nlohmann::json& startedWith = payInfo ? *payInfo : applePayInfo_;
    const std::optional<std::string> wanted =
        startedWith.contains("productid") ? pay::valueText(startedWith["productid"]) : std::nullopt;
    const platform::Product* chosen = nullptr;
    for (const platform::Product& product : response.products)
        if (product.productIdentifier == wanted) chosen = &product;  // the last equal one stays chosen
    if (!chosen) return;
    addPayment(*chosen, startedWith);
}

// price_ is overwritten here, so it holds the price of the last product sent to the queue. The
// order info rides on the payment as JSON in applicationUsername. The journal copy is written
// before the payment is queued, so it exists even if the launch ends before the transaction is
// seen. It is then bound to the queue's last transaction, which is taken to be the one just added.
// If the queue is still empty, the entry stays unbound.
void VornPay::addPayment(const platform::Product& product, const nlohmann::json& payInfo) {
    price_ = product.price;
    const nlohmann::json orderInfo = pay::collectPayOrderInfo(price_, product.productIdentifier, payInfo);
    platform::Payment payment = platform::Payment::forProduct(product);
    payment.applicationUsername = Utils::toJSONData(orderInfo);

    // The copy is durable before the payment exists, and bound to it as soon as it does.
    pay::PayOrderJournal& orders = journal();
    const std::string entry = orders.recordPayment(orderInfo, storedSyninfo());
    platform::PaymentQueue& queue = platform::PaymentQueue::defaultQueue();
    queue.addPayment(payment);
    if (!queue.transactions().empty()) orders.bind(entry, queue.transactions().back()->transactionIdentifier());
}

// Forgets the request first, so a later answer cannot pick up its PayInfo.
void VornPay::request(platform::ProductsRequest& failed, const platform::StoreError& error) {
    forgetRequest(failed);
    payErrorinfo(kProductRequestFailed, error.code);
}

void VornPay::requestDidFinish(platform::ProductsRequest& request) {
    forgetRequest(request);
    if (progressHud_) progressHud_->hide(true);
}

// The pointer points into productRequests_. It is valid only until that vector next changes,
// through push_back or forgetRequest.
const nlohmann::json* VornPay::payInfoFor(const platform::ProductsRequest& request) const {
    for (const PendingProductRequest& pending : productRequests_)
        if (pending.request.get() == &request) return &pending.payInfo;
    return nullptr;
}

// Requests are matched by object identity, not by product identifier, so two requests for the same
// product are kept apart.
void VornPay::forgetRequest(const platform::ProductsRequest& request) {
    std::erase_if(productRequests_, [&](const PendingProductRequest& p) { return p.request.get() == &request; });
}
