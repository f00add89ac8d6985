#pragma once
// What the purchase keeps in the user defaults about transactions of the payment queue (the order
// journal, the notices told): lists read back from the defaults and matched against the queue.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/user_defaults.h"
#include "platform/store/payment_queue.h"

namespace pay {

// The list stored under `key`; an empty one when there is none or the entry is not a list.
nlohmann::json storedList(const platform::UserDefaults& defaults, const char* key);

// Whether one of the unfinished transactions has this identifier.
bool queueHolds(const platform::Transactions& unfinished, const std::string& transactionIdentifier);

}  // namespace pay
