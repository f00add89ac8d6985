// The payment queue's file is read back at every launch: whatever it holds, reading never crashes,
// and a save followed by a load gives the same transactions and keeps every entry it could not
// read, unchanged.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/store/transaction_store.h"
#include "store_scratch.h"

namespace {

nlohmann::json transactionsIn(const std::filesystem::path& file) {
    const std::optional<std::string> text = platform::readWholeFile(file);
    if (!text) return nullptr;
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    return parsed.is_object() && parsed.contains("transactions") ? parsed["transactions"] : nlohmann::json(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzstore::freshStoreFile("payment_queue.json", data, size);
    platform::TransactionStore store(file);
    platform::StoredTransactions loaded = store.load();
    if (loaded.nextNumber == 0) __builtin_trap();
    for (const platform::TransactionRecord& record : loaded.records)
        if (platform::transactionIdentifierFor(loaded.nextNumber) == record.identifier) __builtin_trap();
    if (!store.save(loaded)) return 0;
    const nlohmann::json first = transactionsIn(file);

    platform::TransactionStore again(file);
    platform::StoredTransactions reloaded = again.load();
    if (reloaded.records.size() != loaded.records.size() || reloaded.nextNumber != loaded.nextNumber) __builtin_trap();
    for (std::size_t i = 0; i < loaded.records.size(); ++i)
        if (reloaded.records[i].identifier != loaded.records[i].identifier ||
            reloaded.records[i].state != loaded.records[i].state)
            __builtin_trap();
    if (!again.save(reloaded) || transactionsIn(file) != first) __builtin_trap();
    return 0;
}
