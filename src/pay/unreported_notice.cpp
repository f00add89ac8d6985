#include "pay/unreported_notice.h"

#include <algorithm>

namespace pay {

namespace {

nlohmann::json toldList(const platform::UserDefaults& defaults, const char* key) {
    std::optional<nlohmann::json> stored = defaults.object(key);
    return stored && stored->is_array() ? std::move(*stored) : nlohmann::json::array();
}

}  // namespace

bool UnreportedNotice::markTold(const std::string& transactionIdentifier) {
    nlohmann::json told = toldList(defaults_, kDefaultsKey);
    if (std::find(told.begin(), told.end(), transactionIdentifier) != told.end()) return false;
    told.push_back(transactionIdentifier);
    defaults_.set(kDefaultsKey, std::move(told));
    return true;
}

void UnreportedNotice::prune(const platform::Transactions& unfinished) {
    const nlohmann::json told = toldList(defaults_, kDefaultsKey);
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& identifier : told) {
        const bool inQueue = std::any_of(unfinished.begin(), unfinished.end(), [&](const auto& transaction) {
            return identifier == transaction->transactionIdentifier();
        });
        if (inQueue) kept.push_back(identifier);
    }
    if (kept.size() == told.size()) return;
    if (kept.empty()) defaults_.remove(kDefaultsKey);
    else defaults_.set(kDefaultsKey, std::move(kept));
}

}  // namespace pay
