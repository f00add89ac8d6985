#pragma once
// The payment queue's private file: the transactions not finished yet, in order, and the number
// the next transaction identifier is made from. A transaction stays here until it is finished, so
// that a relaunch (or a crash) hands it to the application again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/payment_transaction.h"

namespace platform {

// The identifier made from the store's running number; sixteen digits, as the phone's store gives.
std::string transactionIdentifierFor(std::uint64_t number);

struct StoredTransactions {
    std::vector<TransactionRecord> records;
    std::uint64_t nextNumber = 1;
};

class TransactionStore {
public:
    explicit TransactionStore(std::filesystem::path file) : file_(std::move(file)) {}

    // What the file holds; entries that cannot be read are left out with one log line. A damaged
    // file is moved aside and the queue starts empty.
    StoredTransactions load();
    bool save(const StoredTransactions& state);

private:
    std::filesystem::path file_;
    bool writable_ = true;
};

}  // namespace platform
