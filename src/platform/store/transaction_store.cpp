/*
 * Keeps the payment queue's records in a JSON file and hands out sixteen-digit transaction
 * identifiers. load() walks every top-level member: it parses the counter and the transaction
 * list, sets aside entries that do not round-trip in unreadableEntries_ and unknown members in
 * otherMembers_, and copies the damaged parts aside. save() rebuilds the file from the given
 * records plus those kept parts. Called before load(), save() has nothing kept to write back.
 */
#include "platform/store/transaction_store.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/base/random_bytes.h"
#include "platform/runtime/log.h"
#include "platform/storage/json_store.h"

namespace platform {

namespace {
constexpr std::string_view kPaymentQueueStoreName = "payment queue";
// The identifier is kIdentifierBase plus the number, so number 0 gives 1000000000000000 and the
// largest, 8999999999999999, gives 9999999999999999.
constexpr std::uint64_t kIdentifierBase = 1'000'000'000'000'000;
constexpr std::uint64_t kIdentifierEnd = 10 * kIdentifierBase;  // identifiers have sixteen digits
// Random starting numbers lie in [kRandomStartFloor, kRandomStartFloor + kRandomStartSpan): every
// identifier keeps sixteen digits, with room for a thousand billion purchases after the start. A
// stored number below the floor comes from the numbering from 1, which every installation shared.
constexpr std::uint64_t kRandomStartFloor = 1'000'000'000'000;
// The largest start is 1000000000000 + 6999999999999999 = 7000999999999999, still below the
// 9000000000000000 numbers that keep sixteen digits.
constexpr std::uint64_t kRandomStartSpan = 7'000'000'000'000'000;
constexpr const char* kNextNumberMember = "nextNumber";
constexpr const char* kTransactionsMember = "transactions";

std::uint64_t randomStart() {
    std::uint64_t random = 0;
    fillRandomBytes(&random, sizeof random);
    // The modulo folds any 64-bit value into the span, so the result stays below the floor plus
    // the span.
    return kRandomStartFloor + random % kRandomStartSpan;
}

nlohmann::json toJson(const TransactionRecord& record) {
    nlohmann::json out = {
        {"identifier", record.identifier},
        {"productIdentifier", record.payment.productIdentifier},
        {"quantity", record.payment.quantity},
        {"applicationUsername", record.payment.applicationUsername ? nlohmann::json(*record.payment.applicationUsername)
                                                                   : nlohmann::json(nullptr)},
        {"state", transactionStateName(record.state)},
    };
    // Error and receipt are written only when set, so a record without them becomes an object
    // without those keys, which is what load() compares against.
    if (record.error) out["error"] = {{"code", record.error->code}, {"message", record.error->message}};
    if (record.receipt) out["receipt"] = *record.receipt;
    return out;
}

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
    // Quantity and user name are optional here: absent or mistyped ones keep the defaults. Such an
    // entry then fails load()'s round-trip check, because toJson writes quantity 1 or a null user
    // name that the entry lacked.
    if (auto q = in.find("quantity"); q != in.end() && q->is_number_integer()) record.payment.quantity = q->get<int>();
    if (const std::string* name = text("applicationUsername")) record.payment.applicationUsername = *name;
    if (const std::string* receipt = text("receipt")) record.receipt = *receipt;
    if (auto e = in.find("error"); e != in.end() && e->is_object()) {
        StoreError error;
        if (auto code = e->find("code"); code != e->end() && code->is_number_integer())
            error.code = code->get<std::int64_t>();
        if (auto message = e->find("message"); message != e->end() && message->is_string()) error.message = *message;
        record.error = std::move(error);
    }
    return record;
}

// The number an identifier was made from, so that a damaged counter never hands one out twice.
std::uint64_t numberOf(const std::string& identifier) {
    std::uint64_t n = 0;
    // For example "1000000000000042" gives 42, while "42" or "12345678901234567" falls outside the
    // range and gives 0.
    auto [end, ec] = std::from_chars(identifier.data(), identifier.data() + identifier.size(), n);
    bool ours =
        ec == std::errc() && end == identifier.data() + identifier.size() && n >= kIdentifierBase && n < kIdentifierEnd;
    return ours ? n - kIdentifierBase : 0;
}
}  // namespace

std::string transactionIdentifierFor(std::uint64_t number) { return std::to_string(kIdentifierBase + number); }

StoredTransactions TransactionStore::load() {
    LoadedJsonStore loaded = loadJsonStore(file_, kPaymentQueueStoreName);
    writable_ = loaded.writable;
    unreadableEntries_ = nlohmann::json::array();
    otherMembers_ = nlohmann::json::object();
    nlohmann::json unreadableParts = nlohmann::json::object();
    StoredTransactions out;
    // Starts at 0 rather than the struct's 1, so that a file with no counter and no entries stays
    // below the floor and gets a random start.
    out.nextNumber = 0;

    for (auto it = loaded.object.begin(); it != loaded.object.end(); ++it) {
        const std::string& name = it.key();
        nlohmann::json& value = it.value();
        if (name == kNextNumberMember) {
            // A negative, fractional or too large counter is logged, dropped and copied aside.
            // Taking the max keeps the counter above every identifier read, whichever member comes
            // first.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() < kIdentifierEnd - kIdentifierBase) {
                out.nextNumber = std::max(out.nextNumber, value.get<std::uint64_t>());
                continue;
            }
            log("payment queue: left out a next number that is not one; numbering starts afresh");
        } else if (name == kTransactionsMember) {
            if (value.is_array()) {
                for (nlohmann::json& entry : value) {
                    std::optional<TransactionRecord> record = fromJson(entry);
                    // An entry reads only when writing it back gives it unchanged.
                    if (record && toJson(*record) == entry) {
                        // numberOf gives 0 for an identifier not of this form, so such a record
                        // only lifts the counter to at least 1.
                        out.nextNumber = std::max(out.nextNumber, numberOf(record->identifier) + 1);
                        out.records.push_back(std::move(*record));
                    } else {
                        // Its identifier, when it has one, is not handed out again either.
                        if (entry.is_object() && entry.contains("identifier") && entry["identifier"].is_string())
                            out.nextNumber = std::max(out.nextNumber, numberOf(entry["identifier"]) + 1);
                        log("payment queue: a stored transaction cannot be read; kept as it stands, not queued");
                        // Moved out of the loaded object, which is not used again; the copy for
                        // unreadableParts below comes from unreadableEntries_.
                        unreadableEntries_.push_back(std::move(entry));
                    }
                }
                continue;
            }
            log("payment queue: left out a transaction list that is not a list");
        } else {
            // Members this build does not know are kept unchanged for save() and are not copied
            // aside.
            otherMembers_[name] = std::move(value);
            continue;
        }
        // Reached only by a bad counter or a non-array transaction list; the value goes into the
        // copy aside but is not written back by save().
        unreadableParts[name] = value;
    }
    if (!unreadableEntries_.empty()) unreadableParts[kTransactionsMember] = unreadableEntries_;
    // Only the parts that could not be used are copied aside, not the whole file.
    if (!unreadableParts.empty()) copyAsideOnce(file_, unreadableParts, kPaymentQueueStoreName);
    // For example, a counter of 8 left by the numbering from 1 is below the floor and is replaced
    // by a random start, as is the 0 of an empty file.
    if (out.nextNumber < kRandomStartFloor) out.nextNumber = randomStart();
    return out;
}

bool TransactionStore::save(const StoredTransactions& state) {
    // A store that load() found not writable saves nothing and returns false, so the file keeps
    // what it held.
    if (!writable_) return false;
    nlohmann::json list = nlohmann::json::array();
    for (const TransactionRecord& record : state.records) list.push_back(toJson(record));
    // Unreadable entries are written after the readable ones, so a save can move them from their
    // first place in the list.
    for (const nlohmann::json& entry : unreadableEntries_) list.push_back(entry);
    nlohmann::json file = otherMembers_;
    // Set after copying otherMembers_, so these two always win; load() never puts either key into
    // otherMembers_.
    file[kNextNumberMember] = state.nextNumber;
    file[kTransactionsMember] = std::move(list);
    return saveJsonStore(file_, file, kPaymentQueueStoreName);
}

}  // namespace platform
