#pragma once
// Private files written so that a crash leaves either the old or the new content, never half of it.
// Every store of the stand-in layer (user defaults, the file keychain) goes through here.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Creates `dir` and any missing parent; every directory made here gets mode 0700. Existing
// directories keep their mode. False (with `error`) when it cannot be made.
bool makePrivateDirectories(const std::filesystem::path& dir, std::string* error = nullptr);

// Replaces `file` with `data`: a temporary file in the same directory (mode 0600), fsync, rename
// over `file`, fsync of the directory. The directory is made (0700) when missing. On failure
// `file` is untouched, the temporary file is removed and `error` tells why.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view data, std::string* error = nullptr);

// Removes the temporary files an interrupted writeFileAtomically of `file` left in its directory
// (".<name>.tmp-XXXXXX"). Returns how many were removed.
int removeLeftoverTemporaries(const std::filesystem::path& file);

// Points inside writeFileAtomically where a crash leaves a different picture on disk. Tests set a
// probe that stops the process at one of them, then relaunch over the same storage.
enum class AtomicWriteStep {
    Starting,          // nothing made yet
    TemporaryWritten,  // the temporary file holds the new content, synced; `file` is untouched
    Renamed,           // the new content is in place; the directory is not synced yet
};
using AtomicWriteProbe = void (*)(AtomicWriteStep step, const std::filesystem::path& file);
// Null (the default) for none. Tests only.
void setAtomicWriteProbe(AtomicWriteProbe probe);

// Whole content of a regular file; nullopt when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Renames `file` to "<file>.corrupt-<UTC time>" (with "-1", "-2", ... when taken) in the same
// directory, never replacing another file. The new path, or nullopt when the rename failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);

}  // namespace platform
