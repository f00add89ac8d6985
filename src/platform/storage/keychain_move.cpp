#include "platform/storage/keychain_move.h"

#include <optional>
#include <string>

namespace platform {

KeychainMove moveFileEntriesInto(FileKeychain& file, Keychain& inUse) {
    KeychainMove move;
    for (const std::string& key : file.keys()) {
        const std::optional<std::string> value = file.get(key);
        if (!value) continue;
        const std::optional<std::string> held = inUse.get(key);
        if (held && *held != *value) {
            ++move.differing;
            continue;
        }
        if (!held && !inUse.set(key, *value)) {
            ++move.failed;
            continue;
        }
        if (file.remove(key)) ++move.moved;
        else ++move.failed;  // in both now; the next start finds the same value and removes it then
    }
    return move;
}

}  // namespace platform
