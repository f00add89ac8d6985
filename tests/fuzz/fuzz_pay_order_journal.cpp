// The pay-order journal is read from the user defaults, which may hold anything under its key:
// reading never crashes, and pruning everything readable away keeps every entry that could not be
// read, unchanged.
#include <cstddef>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "pay/pay_order_journal.h"
#include "platform/storage/user_defaults.h"
#include "store_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzstore::freshStoreFile("defaults.json", data, size);
    platform::UserDefaults defaults(file);
    const std::optional<nlohmann::json> stored = defaults.object(pay::PayOrderJournal::kDefaultsKey);

    pay::PayOrderJournal journal(defaults);
    const std::vector<pay::JournalEntry> entries = journal.entries();
    const std::string key = journal.recordPayment({{"pid", "gems60"}, {"sid", "7"}}, "syn");
    journal.bind(key, "1002000000000001");
    if (journal.entries().size() != entries.size() + 1) __builtin_trap();

    journal.prune({});
    if (!journal.entries().empty()) __builtin_trap();
    if (!stored || !stored->is_array()) return 0;
    std::size_t unreadable = stored->size() - entries.size();
    const std::optional<nlohmann::json> left = defaults.object(pay::PayOrderJournal::kDefaultsKey);
    if (unreadable == 0 ? left.has_value() : (!left || left->size() != unreadable)) __builtin_trap();
    return 0;
}
