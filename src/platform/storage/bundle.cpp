/*
 * Holds the info dictionary and the resource directory, parsing the launch-image list out of the
 * dictionary at construction and whenever "UILaunchImages" is set. loadInfo reads Info.json with
 * non-throwing JSON parsing and falls back to an empty object. sizeFromString parses the "{w, h}"
 * text of launch-image entries, and imagePath maps an image name to a file in the resource
 * directory, refusing names that could leave it and trying scale variants in order.
 */
#include "platform/storage/bundle.h"

#include <charconv>
#include <system_error>

#include "platform/base/ascii_text.h"
#include "platform/runtime/log.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLaunchImagesKey = "UILaunchImages";

// A missing or non-text member reads as empty text, so an entry with bad fields still yields a
// launch image.
std::string stringMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<LaunchImage> parseLaunchImages(const nlohmann::json& value) {
    std::vector<LaunchImage> images;
    if (!value.is_array()) return images;
    for (const auto& entry : value) {
        // Entries that are not objects are dropped; an entry with a bad size text keeps 0 by 0.
        if (!entry.is_object()) continue;
        LaunchImage image;
        image.name = stringMember(entry, "UILaunchImageName");
        Size size = Bundle::sizeFromString(stringMember(entry, "UILaunchImageSize"));
        image.width = size.width;
        image.height = size.height;
        image.orientation = stringMember(entry, "UILaunchImageOrientation");
        images.push_back(std::move(image));
    }
    return images;
}

bool parseNumber(std::string_view text, double& out) {
    text = trimAsciiSpace(text);
    if (text.empty()) return false;
    // The whole trimmed text must be consumed, so "320px" fails; from_chars also accepts no
    // leading '+'.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool isImageExtension(const std::string& ext) {
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif";
}

bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Bundle::Bundle(fs::path resourceDir, nlohmann::json info)
    : resourceDir_(std::move(resourceDir)), info_(info.is_object() ? std::move(info) : nlohmann::json::object()) {
    if (auto it = info_.find(kLaunchImagesKey); it != info_.end()) launchImages_ = parseLaunchImages(*it);
}

nlohmann::json Bundle::loadInfo(const fs::path& resourceDir) {
    fs::path file = resourceDir / "Info.json";
    std::error_code ec;
    // A missing file is silent; only an unreadable or non-object file logs.
    if (!fs::exists(file, ec)) return nlohmann::json::object();
    std::optional<std::string> text = readWholeFile(file);
    // With exceptions off, bad JSON parses to a discarded value and a failed read gives null;
    // neither is an object, so both take the log branch.
    nlohmann::json info = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!info.is_object()) {
        log("bundle: Info.json is not a JSON object; the info dictionary is empty");
        return nlohmann::json::object();
    }
    return info;
}

nlohmann::json Bundle::infoValue(const std::string& key) const {
    auto it = info_.find(key);
    return it != info_.end() ? *it : nlohmann::json();
}

void Bundle::setInfoValue(const std::string& key, nlohmann::json value) {
    // Parsed before the move below, while value is still intact.
    if (key == kLaunchImagesKey) launchImages_ = parseLaunchImages(value);
    info_[key] = std::move(value);
}

Size Bundle::sizeFromString(const std::string& text) {
    // Spaces only around the braces; space and tab around each number.
    std::string_view s = trimAsciiSpace(text, " ");
    if (s.size() < 2 || s.front() != '{' || s.back() != '}') return {};
    s = s.substr(1, s.size() - 2);
    // Only the first comma splits, so "{1,2,3}" fails because "2,3" is not a number.
    std::size_t comma = s.find(',');
    if (comma == std::string_view::npos) return {};
    double w = 0, h = 0;
    if (!parseNumber(s.substr(0, comma), w) || !parseNumber(s.substr(comma + 1), h)) return {};
    return {w, h};
}

std::optional<fs::path> Bundle::imagePath(const std::string& name) const {
    // An embedded NUL would cut the path short at the system call, so such names are refused.
    if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
    fs::path relative(name);
    if (relative.is_absolute()) return std::nullopt;
    // Any "." or ".." component is refused, so "a/../b" fails even though it would stay inside.
    for (const auto& part : relative)
        if (part == ".." || part == ".") return std::nullopt;
    // A trailing separator leaves no file name, e.g. "icons/".
    if (!relative.has_filename()) return std::nullopt;

    std::string ext = relative.extension().string();
    std::string stem = name;
    if (isImageExtension(ext)) {
        stem.resize(name.size() - ext.size());
    } else {
        ext = ".png";
    }
    if (stem.empty() || endsWith(stem, "/")) return std::nullopt;

    std::vector<std::string> candidates;
    if (endsWith(stem, "@2x") || endsWith(stem, "@3x")) {
        candidates = {stem + ext};
    } else {
        candidates = {stem + "@2x" + ext, stem + ext, stem + "@3x" + ext};
    }
    for (const auto& candidate : candidates) {
        fs::path path = resourceDir_ / candidate;
        std::error_code ec;
        // Directories and missing files are skipped; an error from the check counts as not found.
        if (fs::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

}  // namespace platform
