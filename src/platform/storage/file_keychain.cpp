/*
 * Keeps the text entries of a JSON store file in memory behind a mutex and writes every change
 * through saveJsonStore before applying it. The store is loaded once at construction; entries that
 * are not text are logged and copied aside through copyAsideOnce but stay in the object, hidden
 * from get() and keys(). set() and remove() build the next object, save it, and only then replace
 * the in-memory values, so a failed save leaves memory unchanged.
 */
#include "platform/storage/file_keychain.h"

#include <string_view>

#include "platform/base/utf16.h"
#include "platform/runtime/log.h"
#include "platform/storage/json_store.h"

namespace platform {

namespace {
constexpr std::string_view kKeychainStoreName = "keychain";
}  // namespace

FileKeychain::FileKeychain(std::filesystem::path file) : file_(std::move(file)) {
    LoadedJsonStore loaded = loadJsonStore(file_, kKeychainStoreName);
    // A store that cannot be written still answers reads; set and remove then return false.
    writable_ = loaded.writable;
    values_ = std::move(loaded.object);
    // Entries that are not text answer no get(), but stay in the file until set() or remove().
    nlohmann::json unreadable = nlohmann::json::object();
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        if (it.value().is_string()) continue;
        log("keychain: an entry is not text; kept as it stands, not read");
        unreadable[it.key()] = it.value();
    }
    // All non-text entries go aside together, and only when there is at least one.
    if (!unreadable.empty()) copyAsideOnce(file_, unreadable, kKeychainStoreName);
}

std::optional<std::string> FileKeychain::get(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end() && it->is_string()) return it->get<std::string>();
    return std::nullopt;
}

std::vector<std::string> FileKeychain::keys() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (auto it = values_.begin(); it != values_.end(); ++it)
        if (it.value().is_string()) keys.push_back(it.key());
    return keys;
}

bool FileKeychain::set(const std::string& key, const std::string& value) {
    // The keychain holds text; a value that is not valid UTF-8 would not come back as it went in.
    if (!utf16::isWellFormed(key) || !utf16::isWellFormed(value)) {
        log("keychain: a key or value is not UTF-8 text; not stored");
        return false;
    }
    std::lock_guard lock(mutex_);
    if (!writable_) return false;
    // The copy is saved first; values_ changes only after the save succeeds.
    nlohmann::json next = values_;
    next[key] = value;
    if (!saveJsonStore(file_, next, kKeychainStoreName)) return false;
    values_ = std::move(next);
    return true;
}

bool FileKeychain::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Removing an absent key succeeds without touching the file, even on a read-only store.
    if (!values_.contains(key)) return true;
    if (!writable_) return false;
    nlohmann::json next = values_;
    // A non-text entry can be erased too, and then leaves the file.
    next.erase(key);
    if (!saveJsonStore(file_, next, kKeychainStoreName)) return false;
    values_ = std::move(next);
    return true;
}

}  // namespace platform
