#include "platform/store/app_store_receipt.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/log.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace {
// A receipt is binary; these opening bytes read "+/+/" in Base64, so that whoever sends a receipt
// on meets both characters that need care in a form body.
constexpr std::string_view kHeader =
    "\xfb\xff\xbf"
    "receipt 1\n";
}  // namespace

std::optional<std::string> AppStoreReceipt::contents() const {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return std::nullopt;
    return readWholeFile(file_);
}

std::string AppStoreReceipt::addPurchase(const TransactionRecord& purchase) {
    nlohmann::json line = {{"transaction", purchase.identifier},
                           {"product", purchase.payment.productIdentifier},
                           {"quantity", purchase.payment.quantity}};
    std::string record = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::string receipt = contents().value_or(std::string(kHeader));
    receipt += record;
    std::string error;
    if (!writeFileAtomically(file_, receipt, &error)) log("payment queue: cannot write the receipt: " + error);
    return record;
}

}  // namespace platform
