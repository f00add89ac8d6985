#pragma once
// The client's own durable copy of each payment's order data. The store hands a transaction back
// with the application user name it was given only as long as it cares to (a name that is not a
// UUID may come back empty), and the player logged in at the time of purchase may have logged out
// since; without this copy a paid purchase could be reported with no order data or credited to
// someone else. An entry is written just before its payment is added, bound to the transaction
// right after, and removed once the transaction is finished. It lives in the user defaults, which
// write every change through at once.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/user_defaults.h"
#include "platform/store/payment_queue.h"

namespace pay {

struct JournalEntry {
    std::string key;                         // the entry's own name
    nlohmann::json orderInfo;                // the PayOrderInfo as collected
    std::optional<std::string> syninfo;      // the stored login's sns_syninfo at the time of purchase
    std::optional<std::string> transaction;  // the transaction's identifier once bound
};

class PayOrderJournal {
public:
    static constexpr const char* kDefaultsKey = "vornPayOrders";

    // Entries that cannot be read (one log line each) are never used, and never dropped: every
    // save carries them over unchanged, and the defaults file is copied aside once.
    explicit PayOrderJournal(platform::UserDefaults& defaults);

    // Records a payment about to be added; returns its key for bind().
    std::string recordPayment(const nlohmann::json& orderInfo, const std::optional<std::string>& syninfo);
    void bind(const std::string& key, const std::string& transactionIdentifier);

    // The entry of the transaction: the one bound to it, else one left unbound (the launch ended
    // between recording and binding) whose order is for the same product, which is then bound.
    std::optional<JournalEntry> entryFor(const platform::PaymentTransaction& transaction);

    void forget(const std::string& transactionIdentifier);
    // Drops what can no longer belong to an unfinished transaction: entries bound to transactions
    // the queue no longer holds, and unbound entries for whose product no transaction lacks one.
    void prune(const platform::Transactions& unfinished);

    std::vector<JournalEntry> entries() const;

private:
    // The stored list in one reading: the entries that read, and the items that do not, as stored.
    struct Contents {
        std::vector<JournalEntry> entries;
        nlohmann::json unreadable = nlohmann::json::array();
    };
    static Contents readList(const nlohmann::json& list);
    Contents load() const;
    // Writes the entries, then the unreadable items unchanged; removes the list when both are empty.
    void save(const Contents& contents);

    platform::UserDefaults& defaults_;
};

}  // namespace pay
