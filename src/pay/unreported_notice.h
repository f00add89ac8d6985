#pragma once
// Which paid transactions the player was already told about because no order report can ever
// credit them (no order data, or data the order signature cannot be made over). Such a
// transaction stays in the queue, where the store keeps the money, and comes back at every
// launch; the player hears of it once, not at every launch. The record lives in the user defaults
// and forgets transactions the queue no longer holds.
#include <string>

#include "platform/storage/user_defaults.h"
#include "platform/store/payment_queue.h"

namespace pay {

class UnreportedNotice {
public:
    static constexpr const char* kDefaultsKey = "vornPayUnreportedTold";

    explicit UnreportedNotice(platform::UserDefaults& defaults) : defaults_(defaults) {}

    // Records the transaction as told; false when it was already.
    bool markTold(const std::string& transactionIdentifier);
    void prune(const platform::Transactions& unfinished);

private:
    platform::UserDefaults& defaults_;
};

}  // namespace pay
