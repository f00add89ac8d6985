/*
 * Collects the identifier of each transaction the payment queue holds, in the order the queue
 * lists them.
 */
#include "support/purchases.h"

namespace vorntest {

std::vector<std::string> transactionIds(const platform::PaymentQueue& queue) {
    std::vector<std::string> ids;
    for (const auto& transaction : queue.transactions()) ids.push_back(transaction->transactionIdentifier());
    return ids;
}

}  // namespace vorntest
