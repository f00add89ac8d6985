/*
 * Keeps the list of told transaction identifiers under kDefaultsKey. markTold appends each
 * identifier once, and prune keeps only the identifiers the queue still holds.
 */
#include "pay/unreported_notice.h"

#include <algorithm>

#include "pay/queue_records.h"

namespace pay {

bool UnreportedNotice::markTold(const std::string& transactionIdentifier) {
    nlohmann::json told = storedList(defaults_, kDefaultsKey);
    // An identifier already in the list causes no write, and the call returns false.
    if (std::find(told.begin(), told.end(), transactionIdentifier) != told.end()) return false;
    told.push_back(transactionIdentifier);
    defaults_.set(kDefaultsKey, std::move(told));
    return true;
}

void UnreportedNotice::prune(const platform::Transactions& unfinished) {
    const nlohmann::json told = storedList(defaults_, kDefaultsKey);
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& identifier : told)
        if (identifier.is_string() && queueHolds(unfinished, identifier.get_ref<const std::string&>()))
            kept.push_back(identifier);
    if (kept.size() == told.size()) return;
    // An empty list removes the key.
    if (kept.empty()) defaults_.remove(kDefaultsKey);
    else defaults_.set(kDefaultsKey, std::move(kept));
}

}  // namespace pay
