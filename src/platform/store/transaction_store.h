#pragma once
// The payment queue's private file: the transactions not finished yet, in order, and the number
// the next transaction identifier is made from. A transaction stays here until it is finished, so
// that a relaunch (or a crash) hands it to the application again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/payment_transaction.h"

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

    // What the file holds. A fresh store (and one still numbered from 1 by an older build) starts
    // its numbers at a random point, so that identifiers do not repeat across installations or
    // after the storage was reset: the order server tells purchases apart by them. A damaged file
    // is moved aside and the queue starts empty. Entries that cannot be read are left out of the
    // queue (one log line each) but kept in the file as they stand, as are members this build
    // does not know; the file is copied aside before it is first rewritten.
    StoredTransactions load();
    bool save(const StoredTransactions& state);

private:
    std::filesystem::path file_;
    bool writable_ = true;
    // What load() could not use, written back unchanged by every save(): the unreadable entries
    // and the members other than the two this build writes.
    nlohmann::json unreadableEntries_ = nlohmann::json::array();
    nlohmann::json otherMembers_ = nlohmann::json::object();
};

}  // namespace platform
