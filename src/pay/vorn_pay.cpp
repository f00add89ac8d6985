// The purchase object's life, the start of a purchase, the queue's updates and the reports to the
// delegate. The product request is in vorn_pay_products.cpp, the order report in order_report.cpp.
#include "pay/vorn_pay.h"

#include "core/utils.h"
#include "pay/pay_order_info.h"
#include "pay/pay_order_journal.h"
#include "pay/unreported_notice.h"
#include "platform/launch/launch_context.h"
#include "platform/views/hud.h"

namespace {

constexpr const char* kPreviousOrderToast = "上一个订单正在处理";
constexpr double kToastSeconds = 2.0;
constexpr std::int32_t kToastCentred = 1;
constexpr const char* kPaymentsNotAllowed = "用户禁止应用内付费购买！";
constexpr std::int64_t kPaymentsNotAllowedStatus = -3;

// Both null and discarded count as absent, matching valueText's nullopt cases.
bool present(const nlohmann::json& value) { return !value.is_null() && !value.is_discarded(); }

// Gives JSON null for a non-object or an absent member, so present() rejects both.
nlohmann::json member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nlohmann::json() : *found;
}

}  // namespace

VornPay::VornPay() = default;

VornPay::~VornPay() {
    // Stops queue updates before the pending product requests are cancelled.
    removeObserver();
    for (PendingProductRequest& pending : productRequests_) pending.request->cancel();
}

void VornPay::initPayWithDelegate(VornPayDelegate* delegate) {
    setVornPayDelegate(delegate);
    platform::PaymentQueue& queue = platform::PaymentQueue::defaultQueue();
    // Order copies of transactions finished while the last launch ended are of no use any more.
    journal().prune(queue.transactions());
    unreportedNotice().prune(queue.transactions());
    // Set here so removeObserver only detaches after a successful init.
    queue_ = &queue;
    queue.addTransactionObserver(this);
}

void VornPay::removeObserver() {
    if (!queue_) return;
    queue_->removeTransactionObserver(this);
    queue_ = nullptr;
}

pay::PayOrderJournal& VornPay::journal() {
    // Built lazily. Its constructor reads the defaults and copies unreadable items aside, once per
    // VornPay object.
    if (!journal_) journal_ = std::make_unique<pay::PayOrderJournal>(platform::LaunchContext::current().userDefaults());
    return *journal_;
}

pay::UnreportedNotice& VornPay::unreportedNotice() {
    if (!unreportedNotice_)
        unreportedNotice_ = std::make_unique<pay::UnreportedNotice>(platform::LaunchContext::current().userDefaults());
    return *unreportedNotice_;
}

void VornPay::applePayWithInfo(const nlohmann::json& payInfo) {
    // A non-object PayInfo is stored as an empty object. Both member calls then give null, and the
    // purchase stops at the present() check.
    applePayInfo_ = payInfo.is_object() ? payInfo : nlohmann::json::object();
    appPayWidthproductID(member(applePayInfo_, "productid"), member(payInfo, "serverid"));
}

void VornPay::appPayWidthproductID(const nlohmann::json& productID, const nlohmann::json& serverID) {
    platform::PaymentQueue& queue = platform::PaymentQueue::defaultQueue();
    // Only a Purchased first transaction blocks a new purchase: it is completed instead, and this
    // call returns even when the new ids are missing.
    if (const std::shared_ptr<platform::PaymentTransaction> first = firstAwaitingReport(queue);
        first && first->transactionState() == platform::TransactionState::Purchased) {
        // A paid purchase that was not reported yet comes before any new one.
        Utils::showMessage(kPreviousOrderToast, kToastSeconds, kToastCentred);
        completeTransaction(*first);
        return;
    }
    // Missing ids end the call silently, with no delegate report.
    if (!present(productID) || !present(serverID)) return;
    if (queue.canMakePayments()) {
        // present() excludes both cases where valueText gives nullopt, so value_or never applies.
        // A numeric id 101 becomes "101".
        requestProductData(pay::valueText(productID).value_or(""));
    } else {
        payErrorinfo(kPaymentsNotAllowed, kPaymentsNotAllowedStatus);
    }
}

std::shared_ptr<platform::PaymentTransaction> VornPay::firstAwaitingReport(platform::PaymentQueue& queue) {
    for (const std::shared_ptr<platform::PaymentTransaction>& transaction : queue.transactions()) {
        // Passes over only Purchased transactions that unreportable() rejects.
        const bool passedOver =
            transaction->transactionState() == platform::TransactionState::Purchased && unreportable(*transaction);
        // Returns the first other transaction in any state, which the caller checks for Purchased.
        // Gives nullptr for an empty queue or when all are passed over.
        if (!passedOver) return transaction;
    }
    return nullptr;
}

void VornPay::updatedTransactions(platform::PaymentQueue& queue, const platform::Transactions& transactions) {
    paymentQueue(queue, transactions);
}

void VornPay::paymentQueue(platform::PaymentQueue& /*queue*/, const platform::Transactions& transactions) {
    for (const std::shared_ptr<platform::PaymentTransaction>& transaction : transactions) {
        switch (transaction->transactionState()) {
        case platform::TransactionState::Purchased:
            // Purchased transactions go to completeTransaction, while Failed and Restored ones are
            // finished directly. Purchasing and Deferred ones stay in the queue untouched.
            completeTransaction(*transaction);
            break;
        case platform::TransactionState::Failed:
            failedTransaction(*transaction);
            break;
        case platform::TransactionState::Restored:
            finish(*transaction);
            break;
        case platform::TransactionState::Purchasing:
        case platform::TransactionState::Deferred:
            break;
        }
    }
}

// A failed transaction is finished without any delegate report.
void VornPay::failedTransaction(const platform::PaymentTransaction& transaction) { finish(transaction); }

void VornPay::finish(const platform::PaymentTransaction& transaction) {
    platform::PaymentQueue::defaultQueue().finishTransaction(transaction);
    // The journal entry bound to the transaction is dropped once the queue has finished it.
    journal().forget(transaction.transactionIdentifier());
}

void VornPay::paySuccess(std::int64_t data) {
    if (vornPayDelegate_) vornPayDelegate_->vornPaySuccess(data);
}

void VornPay::payErrorinfo(const std::optional<std::string>& info, std::int64_t status) {
    // The status is sent as text, so −3 becomes "-3". "info" is left out when nullopt, and the HUD
    // is hidden before the delegate hears of the error.
    nlohmann::json payErrorInfo = {{"status", std::to_string(status)}};
    if (info) payErrorInfo["info"] = *info;
    if (progressHud_) progressHud_->hide(true);
    if (vornPayDelegate_) vornPayDelegate_->vornPayError(payErrorInfo);
}
