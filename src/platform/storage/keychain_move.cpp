#include "platform/storage/keychain_move.h"

#include <optional>
#include <string>

namespace platform {

KeychainMove moveFileEntriesInto(FileKeychain& file, Keychain& inUse) {
    KeychainMove move;
    for (const std::string& key : file.keys()) {
        const std::optional<std::string> value = file.get(key);
        if (!value) continue;
        const KeychainLookup held = inUse.lookup(key);
        if (held.status == KeychainLookup::Status::unreadable) {
            // It may hold the player's account under this key: writing the file's would replace it.
            ++move.failed;
            continue;
        }
        if (held.status == KeychainLookup::Status::found && held.value != *value) {
            ++move.differing;
            continue;
        }
        if (held.status == KeychainLookup::Status::absent && !inUse.set(key, *value)) {
            ++move.failed;
            continue;
        }
        if (file.remove(key)) ++move.moved;
        else ++move.failed;  // in both now; the next start finds the same value and removes it then
    }
    return move;
}

}  // namespace platform
