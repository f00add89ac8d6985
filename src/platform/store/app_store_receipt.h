#pragma once
// The application's receipt: opaque bytes in a private file of the launch's storage, absent until
// the first purchase; every purchase adds its own record.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/payment_transaction.h"

namespace platform {

class AppStoreReceipt {
public:
    explicit AppStoreReceipt(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& path() const { return file_; }
    // The whole receipt; nullopt while there is none.
    std::optional<std::string> contents() const;
    // Adds the purchase's record to the receipt (written atomically) and returns that record,
    // which is also the purchase's own receipt.
    std::string addPurchase(const TransactionRecord& purchase);

private:
    std::filesystem::path file_;
};

}  // namespace platform
