#pragma once
// The application bundle's info values and resources, and what the device tells of itself.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/geometry.h"

namespace platform {

struct LaunchImage {
    std::string name;              // resource name, without extension
    double width = 0, height = 0;  // points
    std::string orientation;       // "Portrait" or "Landscape"
};

class Bundle {
public:
    // `info` is the info dictionary; its "UILaunchImages" entry (an array of objects with
    // "UILaunchImageName", "UILaunchImageSize" such as "{320, 568}" and "UILaunchImageOrientation")
    // gives launchImages().
    explicit Bundle(std::filesystem::path resourceDir, nlohmann::json info = nlohmann::json::object());

    // The running launch's bundle.
    static Bundle& main();
    // The info dictionary kept in the bundle as "Info.json"; an empty object when there is none
    // or it is not a JSON object (one log line then).
    static nlohmann::json loadInfo(const std::filesystem::path& resourceDir);

    // A value of the info dictionary ("CFBundleVersion", ...); null when absent.
    nlohmann::json infoValue(const std::string& key) const;
    // Setting "UILaunchImages" also replaces launchImages().
    void setInfoValue(const std::string& key, nlohmann::json value);
    // Path of a named image ("name" or "name.png"; another image extension is kept) in the
    // resource directory. As on a 2x screen, "name@2x.png" is preferred, then "name.png", then
    // "name@3x.png". nullopt when the bundle has none or the name leaves the resource directory.
    std::optional<std::filesystem::path> imagePath(const std::string& name) const;
    const std::vector<LaunchImage>& launchImages() const { return launchImages_; }
    void setLaunchImages(std::vector<LaunchImage> images) { launchImages_ = std::move(images); }
    const std::filesystem::path& resourceDir() const { return resourceDir_; }

    // The platform's size-from-string form "{w, h}"; the zero size for any other text.
    static Size sizeFromString(const std::string& text);

private:
    std::filesystem::path resourceDir_;
    nlohmann::json info_;
    std::vector<LaunchImage> launchImages_;
};

// The phone's values.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};

struct Device {
    std::string systemVersion = "8.0";
    std::string model = "Linux";
    DeviceOrientation orientation = DeviceOrientation::Portrait;
};

}  // namespace platform
