#pragma once
// The application bundle's info values and resources, and what the device tells of itself.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct LaunchImage {
    std::string name;           // resource name, without extension
    double width = 0, height = 0;  // points
    std::string orientation;    // "Portrait" or "Landscape"
};

class Bundle {
public:
    explicit Bundle(std::filesystem::path resourceDir, nlohmann::json info = nlohmann::json::object());
    // A value of the info dictionary ("CFBundleVersion", ...); null when absent.
    nlohmann::json infoValue(const std::string& key) const;
    void setInfoValue(const std::string& key, nlohmann::json value);
    // Path of a named image ("name" or "name.png"); nullopt when the bundle has none.
    std::optional<std::filesystem::path> imagePath(const std::string& name) const;
    const std::vector<LaunchImage>& launchImages() const { return launchImages_; }
    void setLaunchImages(std::vector<LaunchImage> images) { launchImages_ = std::move(images); }
    const std::filesystem::path& resourceDir() const { return resourceDir_; }

private:
    std::filesystem::path resourceDir_;
    nlohmann::json info_;
    std::vector<LaunchImage> launchImages_;
};

struct Device {
    std::string systemVersion = "8.0";
    std::string model = "Linux";
};

}  // namespace platform
