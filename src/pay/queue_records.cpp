/*
 * Two helpers the journal and the told-notice record share: reading a list from the user defaults,
 * and finding an identifier among the queue's unfinished transactions.
 */
#include "pay/queue_records.h"

#include <algorithm>

namespace pay {

nlohmann::json storedList(const platform::UserDefaults& defaults, const char* key) {
    std::optional<nlohmann::json> stored = defaults.object(key);
    // A non-list value yields an empty array, so callers can iterate without checking.
    return stored && stored->is_array() ? std::move(*stored) : nlohmann::json::array();
}

bool queueHolds(const platform::Transactions& unfinished, const std::string& transactionIdentifier) {
    return std::any_of(unfinished.begin(), unfinished.end(), [&](const auto& transaction) {
        return transaction->transactionIdentifier() == transactionIdentifier;
    });
}

}  // namespace pay
