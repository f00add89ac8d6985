#pragma once
// Loading and saving a private store kept as one JSON object in a file (user defaults, the file
// keychain). Shared so that every store treats a damaged file the same way.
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
LoadedJsonStore loadJsonStore(const std::filesystem::path& file, std::string_view storeName);

// Writes `object` to `file` atomically (0600 in a 0700 directory). Strings that are not valid
// UTF-8 are written with U+FFFD in place of the bad bytes. One log line on failure.
bool saveJsonStore(const std::filesystem::path& file, const nlohmann::json& object, std::string_view storeName);

}  // namespace platform
