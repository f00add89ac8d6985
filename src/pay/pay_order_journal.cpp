/*
 * Keeps a list of order copies in the user defaults under kDefaultsKey, read and written whole on
 * every call. load splits the stored list into readable entries and unreadable items, a method
 * changes the entries, and save writes both back. recordPayment appends an unbound entry, bind and
 * entryFor set its transaction identifier, and forget and prune drop entries. Unreadable items
 * pass through every save unchanged, and the constructor copies them aside.
 */
#include "pay/pay_order_journal.h"

#include <algorithm>

#include "pay/pay_order_info.h"
#include "pay/queue_records.h"
#include "platform/base/uuid.h"
#include "platform/runtime/log.h"

namespace pay {

namespace {

// A non-string value gives nullopt just as an absent one does; fromJson's round-trip check then
// rejects the item.
std::optional<std::string> textMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Optional members are written only when set, so an unset one leaves no key behind.
nlohmann::json toJson(const JournalEntry& entry) {
    nlohmann::json json = {{"key", entry.key}, {"order", entry.orderInfo}};
    if (entry.syninfo) json["syninfo"] = *entry.syninfo;
    if (entry.transaction) json["transaction"] = *entry.transaction;
    return json;
}

std::optional<JournalEntry> fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<std::string> key = textMember(json, "key");
    const auto order = json.find("order");
    if (!key || order == json.end() || !order->is_object()) return std::nullopt;
    JournalEntry entry{*key, *order, textMember(json, "syninfo"), textMember(json, "transaction")};
    // An entry reads only when writing it back gives it unchanged: nothing of it is lost.
    if (toJson(entry) != json) return std::nullopt;
    return entry;
}

bool forProduct(const JournalEntry& entry, const std::string& productIdentifier) {
    // Compares as text through valueText, so a numeric "pid" of 101 matches the product "101".
    return memberText(entry.orderInfo, "pid") == productIdentifier;
}

}  // namespace

PayOrderJournal::PayOrderJournal(platform::UserDefaults& defaults) : defaults_(defaults) {
    const std::optional<nlohmann::json> stored = defaults_.object(kDefaultsKey);
    if (!stored) return;
    nlohmann::json unreadable;
    // A stored value that is not a list is logged once and copied aside whole. storedList then
    // treats it as an empty list, so the first save replaces it.
    if (!stored->is_array()) {
        platform::log("pay-order journal: the stored journal is not a list; left out");
        unreadable = *stored;
    } else {
        unreadable = readList(*stored).unreadable;
        // One log line per unreadable item.
        for (std::size_t i = 0; i < unreadable.size(); ++i)
            platform::log("pay-order journal: a stored order copy cannot be read; kept as it stands, not used");
        // When every item reads, nothing is copied aside.
        if (unreadable.empty()) return;
    }
    defaults_.copyFileAside({{kDefaultsKey, std::move(unreadable)}});
}

PayOrderJournal::Contents PayOrderJournal::readList(const nlohmann::json& list) {
    Contents contents;
    // Keeps the stored order in both lists.
    for (const nlohmann::json& item : list) {
        if (std::optional<JournalEntry> entry = fromJson(item)) contents.entries.push_back(std::move(*entry));
        else contents.unreadable.push_back(item);
    }
    return contents;
}

// Reads the defaults on every call; nothing is cached between calls.
PayOrderJournal::Contents PayOrderJournal::load() const { return readList(storedList(defaults_, kDefaultsKey)); }

std::vector<JournalEntry> PayOrderJournal::entries() const { return load().entries; }

void PayOrderJournal::save(const Contents& contents) {
    // What cannot be read is carried over unchanged, after the readable entries.
    if (contents.entries.empty() && contents.unreadable.empty()) {
        // An empty journal removes the key rather than storing an empty list.
        defaults_.remove(kDefaultsKey);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const JournalEntry& entry : contents.entries) list.push_back(toJson(entry));
    list.insert(list.end(), contents.unreadable.begin(), contents.unreadable.end());
    defaults_.set(kDefaultsKey, std::move(list));
}

std::string PayOrderJournal::recordPayment(const nlohmann::json& orderInfo, const std::optional<std::string>& syninfo) {
    Contents contents = load();
    // The new entry gets a fresh UUID key and no transaction. It goes at the end, so the entries
    // stay oldest first, which entryFor's searches rely on.
    JournalEntry entry{platform::makeUuidString(), orderInfo, syninfo, std::nullopt};
    const std::string key = entry.key;
    contents.entries.push_back(std::move(entry));
    save(contents);
    return key;
}

void PayOrderJournal::bind(const std::string& key, const std::string& transactionIdentifier) {
    Contents contents = load();
    // Binds every entry with this key. An unknown key leaves the entries unchanged, but save still
    // writes them.
    for (JournalEntry& entry : contents.entries)
        if (entry.key == key) entry.transaction = transactionIdentifier;
    save(contents);
}

std::optional<JournalEntry> PayOrderJournal::entryFor(const platform::PaymentTransaction& transaction) {
    Contents contents = load();
    std::vector<JournalEntry>& all = contents.entries;
    const std::string& identifier = transaction.transactionIdentifier();
    // An entry already bound to the transaction wins over any unbound one.
    for (const JournalEntry& entry : all)
        if (entry.transaction == identifier) return entry;

    // An unbound entry: the one with the very order data the payment carries, else the oldest for
    // the same product.
    const std::optional<nlohmann::json> carried = readPayOrderInfo(transaction.payment().applicationUsername);
    const std::string& product = transaction.payment().productIdentifier;
    // First search: the oldest unbound entry whose order equals the carried order data exactly.
    auto unbound = std::find_if(all.begin(), all.end(), [&](const JournalEntry& entry) {
        return !entry.transaction && carried && entry.orderInfo == *carried;
    });
    // The product search runs only when the payment carries no readable order data. With carried
    // data but no equal entry, nothing is found.
    if (unbound == all.end())
        unbound = std::find_if(all.begin(), all.end(), [&](const JournalEntry& entry) {
            return !entry.transaction && !carried && forProduct(entry, product);
        });
    if (unbound == all.end()) return std::nullopt;
    // The entry is bound and saved before returning, so later calls find it through the bound
    // search.
    unbound->transaction = identifier;
    JournalEntry found = *unbound;
    save(contents);
    return found;
}

void PayOrderJournal::forget(const std::string& transactionIdentifier) {
    Contents contents = load();
    // Removes every entry bound to this identifier and writes only when one was removed.
    const auto removed =
        std::erase_if(contents.entries, [&](const JournalEntry& e) { return e.transaction == transactionIdentifier; });
    if (removed > 0) save(contents);
}

void PayOrderJournal::prune(const platform::Transactions& unfinished) {
    Contents contents = load();
    std::vector<JournalEntry>& all = contents.entries;
    const auto hasBoundEntry = [&](const std::string& identifier) {
        return std::any_of(all.begin(), all.end(), [&](const JournalEntry& e) { return e.transaction == identifier; });
    };
    // An unbound entry stays while some unfinished transaction of its product has no bound entry.
    // Two unbound entries for product A and one such transaction for A keep both.
    const auto awaitsEntry = [&](const JournalEntry& entry) {
        return std::any_of(unfinished.begin(), unfinished.end(), [&](const auto& t) {
            return !hasBoundEntry(t->transactionIdentifier()) && forProduct(entry, t->payment().productIdentifier);
        });
    };
    std::vector<JournalEntry> kept;
    for (const JournalEntry& entry : all)
        if (entry.transaction ? queueHolds(unfinished, *entry.transaction) : awaitsEntry(entry)) kept.push_back(entry);
    // kept is an ordered subset of all, so equal sizes mean nothing was dropped and no write is
    // needed.
    if (kept.size() == all.size()) return;
    all = std::move(kept);
    save(contents);
}

}  // namespace pay
