/*
 * Converts transaction states to and from their stored lower-case names through one shared table,
 * so both directions agree, and builds a payment for one unit of a product with no user name.
 */
#include "platform/store/payment_transaction.h"

#include <array>
#include <utility>

#include "platform/store/store_product.h"

namespace platform {

namespace {
constexpr std::array<std::pair<TransactionState, std::string_view>, 5> kStateNames{{
    {TransactionState::Purchasing, "purchasing"},
    {TransactionState::Purchased, "purchased"},
    {TransactionState::Failed, "failed"},
    {TransactionState::Restored, "restored"},
    {TransactionState::Deferred, "deferred"},
}};
}  // namespace

std::string_view transactionStateName(TransactionState state) {
    for (const auto& [value, name] : kStateNames)
        if (value == state) return name;
    return "unknown";
}

// Matching is exact and case-sensitive: "Purchased" gives nullopt, and a stored record with such a
// state is then unreadable.
std::optional<TransactionState> transactionStateFromName(std::string_view name) {
    for (const auto& [value, known] : kStateNames)
        if (known == name) return value;
    return std::nullopt;
}

Payment Payment::forProduct(const Product& product) { return Payment{product.productIdentifier, 1, std::nullopt}; }

}  // namespace platform
