#pragma once
// The maker's order server as the stand-in plays it, with the App Store's sandbox receipt service:
// the product lookup (the page's product id to the App Store's), the order report that credits
// each transaction (unii) once, and the sandbox check of a receipt. Signatures are checked with the
// profile's signing key over the decoded field values, the way the real server checks them, and an
// order's receipt must hold its transaction. Thread-safe: the handlers run on the server's threads.
//
//     auto orders = maker::registerOrderEndpoints(server);
//     orders->addProduct("1", "com.vorn.tarnu.gems60");
//     orders->answerOrdersWith({{"status", 14}, {"info", "订单已关闭"}});
//     EXPECT_EQ(orders->creditsFor(unii), 1);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "maker/recorded_request.h"
#include "maker/reply.h"

namespace maker {

// The refusals' "info" texts (status 0).
inline constexpr const char* kUnknownProductInfo = "商品不存在";
inline constexpr const char* kBadReceiptInfo = "收据无效";
inline constexpr const char* kNoBuyerInfo = "用户信息错误";
// The sandbox service's status for a receipt it cannot read.
inline constexpr int kSandboxMalformedReceipt = 21002;

// One credited order.
struct OrderCredit {
    std::int64_t orderNumber = 0;  // what the answer's "data" carries
    std::string unii;              // the App Store transaction
    std::string buyer;             // the syninfo the order was reported with
    std::string productId;         // the App Store product
    std::string amount;
    std::string gameId;
    std::string serverId;
    std::optional<std::string> goodId;
    std::optional<std::string> ext;
};

class OrderServer {
public:
    // `signingKey`: the profile's AppSettings value.
    explicit OrderServer(std::string signingKey);

    // The product lookup's table: the page's product id -> the App Store product identifier.
    void addProduct(const std::string& pageProductId, const std::string& appStoreProductId);

    // From now on every well-formed order report gets this answer and nothing is credited (a
    // status of 14, 21007 or any other); nullopt: orders are credited again.
    void answerOrdersWith(std::optional<nlohmann::json> answer);
    // What the sandbox service answers a readable receipt (0: valid).
    void setSandboxStatus(int status);

    std::vector<OrderCredit> credits() const;
    // How often the transaction was credited (never more than once).
    int creditsFor(const std::string& unii) const;
    // Called with each new credit, on the server's thread.
    void onCredit(std::function<void(const OrderCredit&)> observer);

    Reply productLookup(const RecordedRequest& request);  // pid, time, sign
    Reply appleOrder(const RecordedRequest& request);     // the order report's form
    Reply verifyReceipt(const RecordedRequest& request);  // {"receipt-data": Base64}

private:
    bool signatureValid(const FieldList& form, const std::vector<std::string>& signedFields) const;

    std::string signingKey_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> products_;
    std::optional<nlohmann::json> fixedAnswer_;
    int sandboxStatus_ = 0;
    std::vector<OrderCredit> credits_;
    std::int64_t nextOrderNumber_ = 1;
    std::function<void(const OrderCredit&)> onCredit_;
};

// Whether the receipt bytes hold a purchase of the transaction: the application's receipt, or a
// purchase's own record (the proof of older systems).
bool receiptHoldsTransaction(const std::string& receipt, const std::string& unii);
// Standard Base64 with padding; nullopt for anything else (a space where a "+" was, say).
std::optional<std::string> base64DecodeStrict(const std::string& text);

}  // namespace maker
