/*
 * Loads, checks and saves a store kept as one JSON object in a file, prefixing each log line with
 * the store's name. Loading first clears temporaries a broken save left, gives an empty object
 * when there is no file, and moves aside anything that does not parse to an object; if that move
 * fails, the store is marked unwritable. A copy of a partly unreadable file is named by a digest
 * of its unreadable parts, so seeing the same damage again finds the copy already there. Saving
 * dumps with tab indentation and falls back to replacing bad UTF-8 before the atomic write.
 */
#include "platform/storage/json_store.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <sys/stat.h>

#include <openssl/evp.h>

#include "platform/base/ascii_text.h"
#include "platform/runtime/log.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Gives lines such as "user defaults: cannot save ...", so lines from different stores can be told
// apart.
std::string prefixed(std::string_view storeName, const std::string& text) {
    return std::string(storeName) + ": " + text;
}

// A short, stable name for a piece of damage: the first bytes of its SHA-256, in hex.
std::string digestOf(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return "unknown";
    // Keeps the first 8 of the 32 SHA-256 bytes, or fewer if the digest came back shorter.
    return hexLower(std::string_view(reinterpret_cast<const char*>(digest.data()), std::min(length, 8u)));
}

std::string dumpForFile(const nlohmann::json& value, nlohmann::json::error_handler_t onBadUtf8) {
    // One tab per level; ensure_ascii is false, so non-ASCII text stays raw UTF-8. With strict,
    // bad UTF-8 throws type_error; with replace, it becomes U+FFFD.
    return value.dump(1, '\t', false, onBadUtf8);
}

}  // namespace

LoadedJsonStore loadJsonStore(const fs::path& file, std::string_view storeName) {
    LoadedJsonStore out;
    if (int removed = removeLeftoverTemporaries(file))
        log(prefixed(storeName, "removed " + std::to_string(removed) + " temporary file(s) an interrupted save left"));
    struct stat st {};
    // Only ENOENT and ENOTDIR mean "no file yet". Any other lstat failure, and a dangling symbolic
    // link (lstat sees the link), goes on to be read and, failing that, moved aside.
    if (::lstat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return out;  // none yet

    std::optional<std::string> text = readWholeFile(file);
    if (text) {
        // A parse error yields a discarded value, which is_object rejects, as it rejects a valid
        // array or number.
        nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_object()) {
            out.object = std::move(parsed);
            return out;
        }
    }
    std::string name = file.filename().string();
    if (std::optional<fs::path> aside = moveAside(file)) {
        log(prefixed(storeName, name + " is not a readable JSON object; moved aside to " + aside->filename().string() +
                                    ", starting empty"));
    } else {
        log(prefixed(storeName,
                     name + " is not a readable JSON object and could not be moved aside; starting empty, not saving"));
        // Without a move aside, a later save would overwrite the damaged file.
        out.writable = false;
    }
    return out;
}

bool copyAsideOnce(const fs::path& file, const nlohmann::json& unreadableParts, std::string_view storeName) {
    // Replace, not strict, so bad bytes in the parts never throw here.
    const std::string digest = digestOf(dumpForFile(unreadableParts, nlohmann::json::error_handler_t::replace));
    const fs::path copy = file.string() + ".unreadable-" + digest;
    const std::string name = file.filename().string();
    std::error_code ec;
    // The error code is ignored, so a failed status check counts as no copy, and a new copy is
    // attempted.
    if (fs::exists(fs::symlink_status(copy, ec))) {
        log(prefixed(storeName, name + " still holds parts it cannot read, kept as they stand; a copy is aside as " +
                                    copy.filename().string()));
        return true;
    }
    std::optional<std::string> text = readWholeFile(file);
    // Stays the logged reason when readWholeFile fails; otherwise writeFileAtomically fills it.
    std::string error = "cannot read it";
    if (text && writeFileAtomically(copy, *text, &error)) {
        log(prefixed(storeName, name + " holds parts it cannot read, kept as they stand; copied aside to " +
                                    copy.filename().string()));
        return true;
    }
    log(prefixed(storeName, name + " holds parts it cannot read, kept as they stand; cannot copy it aside: " + error));
    return false;
}

bool saveJsonStore(const fs::path& file, const nlohmann::json& object, std::string_view storeName) {
    std::string text;
    try {
        // Strict first, so the replacement log line appears only when bad bytes really exist.
        text = dumpForFile(object, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::type_error&) {
        log(prefixed(storeName, "a text that is not UTF-8 is saved with U+FFFD in place of its bad bytes"));
        text = dumpForFile(object, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';
    std::string error;
    if (writeFileAtomically(file, text, &error)) return true;
    log(prefixed(storeName, "cannot save " + file.filename().string() + ": " + error));
    return false;
}

}  // namespace platform
