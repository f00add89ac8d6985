/*
 * Holds two JSON objects: stored_, loaded from and written to the file, and registered_, kept only
 * in memory; reads try stored_ first. Each change runs under mutex_ and goes through writeLocked.
 * That writes at once or, while any Batch is open, only marks the batch changed, so the outermost
 * Batch destructor writes once. When loading leaves writable_ false, no write ever happens.
 */
#include "platform/storage/user_defaults.h"

#include "platform/storage/json_store.h"

namespace platform {

namespace {
constexpr std::string_view kUserDefaultsStoreName = "user defaults";
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    LoadedJsonStore loaded = loadJsonStore(file_, kUserDefaultsStoreName);
    stored_ = std::move(loaded.object);
    writable_ = loaded.writable;
}

std::optional<nlohmann::json> UserDefaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // A stored value shadows a registered default of the same key.
    if (auto it = stored_.find(key); it != stored_.end()) return *it;
    if (auto it = registered_.find(key); it != registered_.end()) return *it;
    return std::nullopt;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    std::optional<nlohmann::json> value = object(key);
    // A number or other non-string gives nullopt, with no conversion.
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

void UserDefaults::set(const std::string& key, nlohmann::json value) {
    // Placed before the lock because remove() takes mutex_ itself, and std::mutex is not
    // recursive.
    if (value.is_null()) {
        remove(key);
        return;
    }
    std::lock_guard lock(mutex_);
    // Setting an equal value writes nothing: set("a", 1) twice makes one write.
    if (auto it = stored_.find(key); it != stored_.end() && *it == value) return;
    stored_[key] = std::move(value);
    writeLocked();
}

void UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Removing an absent key writes nothing.
    if (stored_.erase(key) == 0) return;
    writeLocked();
}

void UserDefaults::registerDefaults(const nlohmann::json& defaults) {
    if (!defaults.is_object()) return;
    std::lock_guard lock(mutex_);
    // A later registration replaces the earlier value of the same key, nested objects whole.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_[it.key()] = it.value();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return writeLocked();
}

bool UserDefaults::writeLocked() {
    if (openBatches_ > 0) {
        batchChanged_ = true;
        // Reports whether the deferred write will be possible at all.
        return writable_;
    }
    return writeNowLocked();
}

bool UserDefaults::writeNowLocked() {
    if (!writable_) return false;
    // Counts attempts, including ones that fail.
    ++writeCount_;
    return saveJsonStore(file_, stored_, kUserDefaultsStoreName);
}

UserDefaults::Batch::Batch(UserDefaults& defaults) : defaults_(defaults) {
    std::lock_guard lock(defaults_.mutex_);
    ++defaults_.openBatches_;
}

UserDefaults::Batch::~Batch() {
    std::lock_guard lock(defaults_.mutex_);
    // Only the outermost close writes, and only after a change: with two nested batches and one
    // set, the inner close goes 2→1 and returns, and the outer goes 1→0 and writes once.
    if (--defaults_.openBatches_ > 0 || !defaults_.batchChanged_) return;
    defaults_.batchChanged_ = false;
    defaults_.writeNowLocked();
}

void UserDefaults::copyFileAside(const nlohmann::json& unreadableParts) {
    std::lock_guard lock(mutex_);
    // Under mutex_, so the copy never runs during a write of the same file.
    copyAsideOnce(file_, unreadableParts, kUserDefaultsStoreName);
}

std::size_t UserDefaults::writeCount() const {
    std::lock_guard lock(mutex_);
    return writeCount_;
}

nlohmann::json UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    nlohmann::json all = registered_;
    // Stored values overwrite registered ones of the same key.
    for (auto it = stored_.begin(); it != stored_.end(); ++it) all[it.key()] = it.value();
    return all;
}

}  // namespace platform
