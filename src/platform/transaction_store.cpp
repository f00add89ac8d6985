/*
 * Converts the payment queue's records to and from JSON and reads and writes them through the
 * shared JSON store helpers. load keeps every entry fromJson can parse and counts the rest for one
 * log line. It also raises nextNumber above the number behind any stored identifier. save writes
 * nothing once load has found the file unwritable. Identifiers are the decimal form of
 * kIdentifierBase plus a running number, and numberOf turns one back into its number.
 */
#include "platform/transaction_store.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/json_store.h"
#include "platform/log.h"

namespace platform {

namespace {
constexpr std::string_view kStoreName = "payment queue";
// Adding this base keeps an identifier at sixteen digits for any number below 9×10^15; number 1
// gives "1000000000000001".
constexpr std::uint64_t kIdentifierBase = 1'000'000'000'000'000;

// A missing applicationUsername is written as null, while a missing error or receipt leaves its
// key out; fromJson reads both forms back as absent.
nlohmann::json toJson(const TransactionRecord& record) {
    nlohmann::json out = {
        {"identifier", record.identifier},
        {"productIdentifier", record.payment.productIdentifier},
        {"quantity", record.payment.quantity},
        {"applicationUsername", record.payment.applicationUsername ? nlohmann::json(*record.payment.applicationUsername)
                                                                   : nlohmann::json(nullptr)},
        {"state", transactionStateName(record.state)},
    };
    if (record.error) out["error"] = {{"code", record.error->code}, {"message", record.error->message}};
    if (record.receipt) out["receipt"] = *record.receipt;
    return out;
}

// Returns nullopt unless the entry is an object with string identifier and productIdentifier and a
// state name that transactionStateFromName accepts; every other field is optional, and a value of
// the wrong JSON type is ignored.
std::optional<TransactionRecord> fromJson(const nlohmann::json& in) {
    if (!in.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> const std::string* {
        auto it = in.find(key);
        return it != in.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const std::string* identifier = text("identifier");
    const std::string* product = text("productIdentifier");
    const std::string* stateName = text("state");
    std::optional<TransactionState> state = stateName ? transactionStateFromName(*stateName) : std::nullopt;
    if (!identifier || !product || !state) return std::nullopt;

    TransactionRecord record;
    record.identifier = *identifier;
    record.payment.productIdentifier = *product;
    record.state = *state;
    // A non-integer quantity such as 2.5 or "2" is skipped, so the record keeps its default
    // quantity.
    if (auto q = in.find("quantity"); q != in.end() && q->is_number_integer()) record.payment.quantity = q->get<int>();
    if (const std::string* name = text("applicationUsername")) record.payment.applicationUsername = *name;
    if (const std::string* receipt = text("receipt")) record.receipt = *receipt;
    // An error object whose code or message is missing or mistyped still yields an error, with
    // those members left at their defaults.
    if (auto e = in.find("error"); e != in.end() && e->is_object()) {
        StoreError error;
        if (auto code = e->find("code"); code != e->end() && code->is_number_integer()) error.code = code->get<std::int64_t>();
        if (auto message = e->find("message"); message != e->end() && message->is_string()) error.message = *message;
        record.error = std::move(error);
    }
    return record;
}

// The number an identifier was made from, so that a damaged counter never hands one out twice.
std::uint64_t numberOf(const std::string& identifier) {
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(identifier.data(), identifier.data() + identifier.size(), n);
    // Only a string made wholly of digits and at least the base counts: "1000000000000042" gives
    // 42, while "42", "abc" or "1000000000000042x" give 0, so a foreign identifier never raises
    // the counter.
    bool ours = ec == std::errc() && end == identifier.data() + identifier.size() && n >= kIdentifierBase;
    return ours ? n - kIdentifierBase : 0;
}
}  // namespace

// The inverse of numberOf: number 7 gives "1000000000000007", and numberOf of that string is 7.
std::string transactionIdentifierFor(std::uint64_t number) { return std::to_string(kIdentifierBase + number); }

StoredTransactions TransactionStore::load() {
    // writable_ starts true and only changes here, so a save made before any load writes
    // regardless of the file's state.
    LoadedJsonStore loaded = loadJsonStore(file_, kStoreName);
    writable_ = loaded.writable;
    StoredTransactions out;
    if (auto n = loaded.object.find("nextNumber"); n != loaded.object.end() && n->is_number_unsigned())
        out.nextNumber = std::max<std::uint64_t>(1, n->get<std::uint64_t>());
    std::size_t skipped = 0;
    if (auto list = loaded.object.find("transactions"); list != loaded.object.end() && list->is_array()) {
        for (const nlohmann::json& entry : *list) {
            if (std::optional<TransactionRecord> record = fromJson(entry)) {
                // Each readable record lifts nextNumber past its own number: with a stored
                // nextNumber of 3 and a record "1000000000000009", nextNumber becomes 10, so the
                // next identifier cannot repeat a stored one.
                out.nextNumber = std::max(out.nextNumber, numberOf(record->identifier) + 1);
                out.records.push_back(std::move(*record));
            } else {
                ++skipped;
            }
        }
    }
    if (skipped) log("payment queue: left out " + std::to_string(skipped) + " unreadable stored transaction(s)");
    return out;
}

bool TransactionStore::save(const StoredTransactions& state) {
    // Returns false without touching the file when load found it unwritable.
    if (!writable_) return false;
    nlohmann::json list = nlohmann::json::array();
    for (const TransactionRecord& record : state.records) list.push_back(toJson(record));
    // Records are written in the order of state.records, which is the order load reads them back.
    return saveJsonStore(file_, {{"nextNumber", state.nextNumber}, {"transactions", std::move(list)}}, kStoreName);
}

}  // namespace platform
