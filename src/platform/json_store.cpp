/*
 * Keeps a private store as one JSON object in a file. Loading uses lstat to tell a missing file,
 * which yields an empty writable object, from a damaged one. A damaged file is moved aside, or
 * else the store is marked unwritable. Saving dumps the object as text and hands it to the atomic
 * writer.
 */
#include "platform/json_store.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace platform {

namespace fs = std::filesystem;

LoadedJsonStore loadJsonStore(const fs::path& file, std::string_view storeName) {
    LoadedJsonStore out;
    struct stat st {};
    // Only ENOENT and ENOTDIR count as "no file yet"; any other lstat failure goes on to the read
    // below and ends as damage.
    if (::lstat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return out;  // none yet

    std::optional<std::string> text = readWholeFile(file);
    if (text) {
        // A failed non-throwing parse yields a discarded value, which is_object rejects just as it
        // rejects valid arrays, strings or numbers.
        nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_object()) {
            out.object = std::move(parsed);
            return out;
        }
    }
    std::string name = file.filename().string();
    if (std::optional<fs::path> aside = moveAside(file)) {
        log(std::string(storeName) + ": " + name + " is not a readable JSON object; moved aside to " +
            aside->filename().string() + ", starting empty");
    } else {
        log(std::string(storeName) + ": " + name +
            " is not a readable JSON object and could not be moved aside; starting empty, not saving");
        out.writable = false;
    }
    return out;
}

bool saveJsonStore(const fs::path& file, const nlohmann::json& object, std::string_view storeName) {
    std::string text = object.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::string error;
    if (writeFileAtomically(file, text, &error)) return true;
    log(std::string(storeName) + ": cannot save " + file.filename().string() + ": " + error);
    return false;
}

}  // namespace platform
