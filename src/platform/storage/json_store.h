#pragma once
// Loading and saving a private store kept as one JSON object in a file (user defaults, the file
// keychain, the payment queue). Shared so that every store treats a damaged file, and a damaged
// part of a file, the same way.
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

struct LoadedJsonStore {
    nlohmann::json object = nlohmann::json::object();
    // False when a damaged file could not be moved aside: the store must then not write, so that
    // the file is never silently overwritten.
    bool writable = true;
};

// Reads `file` as a JSON object (non-throwing parse). A missing file gives an empty object. Any
// other file that is not a readable JSON object (truncated, garbage, another JSON type, not a
// regular file) is moved aside with one log line naming `storeName`, and the store starts empty.
// Temporary files an interrupted save left behind are removed first.
LoadedJsonStore loadJsonStore(const std::filesystem::path& file, std::string_view storeName);

// For a store that read `file` but could not read every part of it: keeps a copy of the file as it
// stands, "<file>.unreadable-<digest of `unreadableParts`>", before the store rewrites it, with
// one log line. The same damage seen again (the store carries unreadable parts over) makes no
// second copy. False when no copy could be made.
bool copyAsideOnce(const std::filesystem::path& file, const nlohmann::json& unreadableParts,
                   std::string_view storeName);

// Writes `object` to `file` atomically (0600 in a 0700 directory). Strings that are not valid
// UTF-8 are written with U+FFFD in place of the bad bytes (one log line). One log line on failure.
bool saveJsonStore(const std::filesystem::path& file, const nlohmann::json& object, std::string_view storeName);

}  // namespace platform
