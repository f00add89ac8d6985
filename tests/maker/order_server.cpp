/*
 * Plays the maker's order service and the sandbox receipt check for tests. Form handlers parse the
 * body and check the required fields. They then check an MD5 signature over chosen field values
 * plus the signing key and, for orders, a strict Base64 receipt that must hold the order's
 * transaction. The product table, fixed answer, sandbox status, credits and next order number sit
 * behind one mutex, which is taken only around reading or changing them.
 */
#include "maker/order_server.h"

#include <openssl/evp.h>

#include <algorithm>
#include <sstream>

#include "maker/account_server.h"

namespace maker {

namespace {

// What every receipt the store issues begins with.
constexpr std::string_view kReceiptHeader =
    "\xfb\xff\xbf"
    "receipt 1\n";

const char* const kOrderFields[] = {"bid",      "receipt", "syninfo", "paytype", "amount", "gameid",
                                    "serverid", "pid",     "time",    "sign",    "client", "unii"};

}  // namespace

// Anything that is not whole four-character groups of the standard alphabet is rejected before
// decoding. "=" may appear only in the last two places, and in the second-last only if the last is
// also "=", so "QQ=A" and "Q===" both return nullopt.
std::optional<std::string> base64DecodeStrict(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!alphabet && !padding) return std::nullopt;
    }
    // Three bytes per group plus one spare. "QQ==" gets a four-byte buffer, the decoder reports 3,
    // and the padding trim leaves the single byte 'A'.
    std::string bytes(text.size() / 4 * 3 + 1, '\0');
    const int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(written);
    // The decoder counts padding as zero bytes.
    if (text.ends_with("==")) size -= 2;
    else if (text.ends_with("=")) size -= 1;
    bytes.resize(size);
    return bytes;
}

bool receiptHoldsTransaction(const std::string& receipt, const std::string& unii) {
    // The older proof is one purchase's own record, without the header.
    const bool appReceipt = receipt.starts_with(kReceiptHeader);
    // An app receipt is read line by line after its header, one purchase's JSON record per line; a
    // line {"transaction":"T1"} with unii "T1" returns true.
    std::istringstream lines(appReceipt ? receipt.substr(kReceiptHeader.size()) : receipt);
    // Without the header the text must contain exactly one newline, so only a single record line
    // followed by "\n" is accepted.
    if (!appReceipt && std::count(receipt.begin(), receipt.end(), '\n') != 1) return false;
    for (std::string line; std::getline(lines, line);) {
        // Parsed without exceptions: a line that is not JSON fails is_object() and the search
        // moves on.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (record.is_object() && record.value("transaction", "") == unii) return true;
    }
    return false;
}

OrderServer::OrderServer(std::string signingKey) : signingKey_(std::move(signingKey)) {}

void OrderServer::addProduct(const std::string& pageProductId, const std::string& appStoreProductId) {
    std::lock_guard lock(mutex_);
    products_[pageProductId] = appStoreProductId;
}

void OrderServer::answerOrdersWith(std::optional<nlohmann::json> answer) {
    std::lock_guard lock(mutex_);
    fixedAnswer_ = std::move(answer);
}

void OrderServer::setSandboxStatus(int status) {
    std::lock_guard lock(mutex_);
    sandboxStatus_ = status;
}

std::vector<OrderCredit> OrderServer::credits() const {
    std::lock_guard lock(mutex_);
    return credits_;
}

int OrderServer::creditsFor(const std::string& unii) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const OrderCredit& credit : credits_) count += credit.unii == unii ? 1 : 0;
    return count;
}

void OrderServer::onCredit(std::function<void(const OrderCredit&)> observer) {
    std::lock_guard lock(mutex_);
    onCredit_ = std::move(observer);
}

// Concatenates the listed fields' values in the order given, appends the key, and compares the
// form's "sign" with the MD5 hex of that. For pid "1" and time "100" the source is "1100" followed
// by the key. A missing listed field or a missing sign fails the check.
bool OrderServer::signatureValid(const FieldList& form, const std::vector<std::string>& signedFields) const {
    std::string source;
    for (const std::string& field : signedFields) {
        const std::optional<std::string> value = fieldValue(form, field);
        if (!value) return false;
        source += *value;
    }
    const std::optional<std::string> sign = fieldValue(form, "sign");
    return sign && sameText(*sign, md5Hex(source + signingKey_));
}

Reply OrderServer::productLookup(const RecordedRequest& request) {
    const FieldList form = request.form();
    const std::optional<std::string> pid = fieldValue(form, "pid");
    if (!pid || !fieldValue(form, "time")) return refusal(kMissingFieldInfo);
    if (!signatureValid(form, {"pid", "time"})) return refusal(kBadSignInfo);
    std::lock_guard lock(mutex_);
    const auto found = products_.find(*pid);
    if (found == products_.end()) return refusal(kUnknownProductInfo);
    return Reply::json({{"status", 1}, {"data", found->second}});
}

Reply OrderServer::appleOrder(const RecordedRequest& request) {
    const FieldList form = request.form();
    for (const char* field : kOrderFields)
        if (!fieldValue(form, field)) return refusal(kMissingFieldInfo);
    if (!signatureValid(form, {"bid", "paytype", "amount", "gameid", "serverid", "time"})) return refusal(kBadSignInfo);
    const std::string unii = *fieldValue(form, "unii");
    const std::string buyer = *fieldValue(form, "syninfo");
    if (buyer.empty() || buyer == "(null)") return refusal(kNoBuyerInfo);
    const std::optional<std::string> receipt = base64DecodeStrict(*fieldValue(form, "receipt"));
    // A receipt that is not strict Base64, or that does not name this order's unii, is refused
    // before any state is read. Such reports get the refusal even while a fixed answer is set.
    if (!receipt || !receiptHoldsTransaction(*receipt, unii)) return refusal(kBadReceiptInfo);

    std::function<void(const OrderCredit&)> observer;
    OrderCredit credit;
    {
        std::lock_guard lock(mutex_);
        // A fixed answer takes the place of both crediting and duplicate detection, but only for
        // reports that passed every check above.
        if (fixedAnswer_) return Reply::json(*fixedAnswer_);
        // A transaction reported again is answered as before and not credited twice.
        for (const OrderCredit& earlier : credits_)
            if (earlier.unii == unii)
                return Reply::json({{"status", 1}, {"info", "订单已处理"}, {"data", earlier.orderNumber}});
        // Order numbers start at 1 and rise by one per credited transaction; goodid and ext stay
        // nullopt when the form lacks them.
        credit = {nextOrderNumber_++,
                  unii,
                  buyer,
                  *fieldValue(form, "pid"),
                  *fieldValue(form, "amount"),
                  *fieldValue(form, "gameid"),
                  *fieldValue(form, "serverid"),
                  fieldValue(form, "goodid"),
                  fieldValue(form, "ext")};
        credits_.push_back(credit);
        // The observer is copied under the lock and called after it is released, so it may call
        // credits() or creditsFor() without deadlocking on mutex_.
        observer = onCredit_;
    }
    if (observer) observer(credit);
    return Reply::json({{"status", 1}, {"info", "充值成功"}, {"data", credit.orderNumber}});
}

Reply OrderServer::verifyReceipt(const RecordedRequest& request) {
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, /*allow_exceptions=*/false);
    std::optional<std::string> receipt;
    if (body.is_object() && body.contains("receipt-data") && body["receipt-data"].is_string())
        receipt = base64DecodeStrict(body["receipt-data"].get<std::string>());
    // Only readability is checked here. A body that is not an object with a string "receipt-data",
    // bad Base64, or bytes without the header all get kSandboxMalformedReceipt; anything else gets
    // the status from setSandboxStatus, 0 by default.
    if (!receipt || !receipt->starts_with(kReceiptHeader)) return Reply::json({{"status", kSandboxMalformedReceipt}});
    std::lock_guard lock(mutex_);
    return Reply::json({{"status", sandboxStatus_}});
}

}  // namespace maker
