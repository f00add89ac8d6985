#pragma once
// An image of the application bundle (or of a file): its name, its size in points and its scale.
// Only the file's header is read, for the size; the backends load the pixels themselves.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/geometry.h"

namespace platform {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

class Image {
public:
    Image(std::string name, Size size, double scale = 1.0, std::optional<std::filesystem::path> file = std::nullopt)
        : name_(std::move(name)), size_(size), scale_(scale), file_(std::move(file)) {}

    // The running launch's bundle image of that name ("name", "name.png", "name.jpg"); nullptr when
    // the bundle has none or its header cannot be read.
    static ImagePtr named(const std::string& name);
    // An image file; the scale comes from an "@2x" or "@3x" ending of its stem. nullptr when the file
    // cannot be read as a PNG or a JPEG.
    static ImagePtr fromFile(const std::filesystem::path& file, std::string name = {});
    // An image held in memory as its encoded bytes (a PNG or a JPEG), e.g. one drawn by an
    // ImageContext or downloaded; nullptr when the header cannot be read.
    static ImagePtr fromData(std::string bytes, double scale = 1.0, std::string name = {});

    const std::string& name() const { return name_; }
    Size size() const { return size_; }  // points
    double scale() const { return scale_; }
    const std::optional<std::filesystem::path>& file() const { return file_; }
    // The encoded bytes of an image made by fromData; nullptr for the others.
    const std::shared_ptr<const std::string>& data() const { return data_; }

private:
    std::string name_;
    Size size_;
    double scale_;
    std::optional<std::filesystem::path> file_;
    std::shared_ptr<const std::string> data_;
};

// Width and height in pixels from the first bytes of a PNG (its IHDR chunk) or a JPEG (its first
// frame header); nullopt for anything else or a header cut short.
std::optional<Size> imagePixelSize(std::string_view header);

}  // namespace platform
