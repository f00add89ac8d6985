#pragma once
// The desktop's photo album: the player's pictures folder. Saved pictures are private (0600).
#include <filesystem>
#include <optional>
#include <string>

namespace platform::gtk {

// The XDG pictures folder, else ~/Pictures.
std::filesystem::path pictureFolder();

// Writes the PNG bytes as a new file "vorn-tarnu-<local time>.png" (a number added when taken) in
// `folder`; the file's path, or nullopt when it could not be written (one log line).
std::optional<std::filesystem::path> savePicture(const std::string& png,
                                                 const std::filesystem::path& folder = pictureFolder());

}  // namespace platform::gtk
