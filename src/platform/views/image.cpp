/*
 * Reads an image's pixel size from the first bytes of PNG or JPEG data and divides it by the scale
 * to get the size in points, for images from files, from memory or from the launch's bundle. PNG
 * is tried first, then JPEG. Data that neither parser recognises gives no image.
 */
#include "platform/views/image.h"

#include <fstream>

#include "platform/launch/launch_context.h"

namespace platform {

namespace {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    // Reads count bytes as one big-endian number; for example, the bytes 01 00 give 256.
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<Size> pngSize(std::string_view h) {
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    // Width and height are the big-endian 32-bit values at offsets 16 and 20, inside the first
    // chunk, which must be IHDR.
    if (h.size() < 24 || h.substr(0, 8) != signature || h.substr(12, 4) != "IHDR") return std::nullopt;
    return Size{static_cast<double>(bigEndian(h, 16, 4)), static_cast<double>(bigEndian(h, 20, 4))};
}

// Walks the JPEG's segments to the first start-of-frame marker.
std::optional<Size> jpegSize(std::string_view h) {
    if (h.size() < 4 || static_cast<unsigned char>(h[0]) != 0xFF || static_cast<unsigned char>(h[1]) != 0xD8)
        return std::nullopt;
    std::size_t pos = 2;
    while (pos + 4 <= h.size()) {
        if (static_cast<unsigned char>(h[pos]) != 0xFF) return std::nullopt;
        unsigned marker = static_cast<unsigned char>(h[pos + 1]);
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        std::size_t length = bigEndian(h, pos + 2, 2);
        // Markers C0 to CF are frame headers, except the three codes in that range that the
        // standard uses for other segments.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (pos + 9 > h.size()) return std::nullopt;
            // Counted from the marker, the height sits at offset 5 and the width at offset 7.
            return Size{static_cast<double>(bigEndian(h, pos + 7, 2)), static_cast<double>(bigEndian(h, pos + 5, 2))};
        }
        // A length under 2 cannot cover its own two bytes, so the data is rejected.
        if (length < 2) return std::nullopt;
        pos += 2 + length;
    }
    return std::nullopt;
}

double scaleOf(const std::filesystem::path& file) {
    std::string stem = file.stem().string();
    // The stem must be longer than the suffix: "icon@2x" gives 2, while a stem of just "@2x" gives
    // 1.
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2.0;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3.0;
    return 1.0;
}

}  // namespace

std::optional<Size> imagePixelSize(std::string_view header) {
    if (auto size = pngSize(header)) return size;
    return jpegSize(header);
}

ImagePtr Image::fromFile(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // A JPEG's frame header may follow large metadata segments; 64 KiB covers ordinary files.
    std::string header(64 * 1024, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // The buffer shrinks to what was actually read, so a file smaller than 64 KiB is parsed whole.
    header.resize(static_cast<std::size_t>(in.gcount()));
    auto pixels = imagePixelSize(header);
    if (!pixels) return nullptr;
    double scale = scaleOf(file);
    if (name.empty()) name = file.stem().string();
    // Example: an icon@2x file of 120×80 pixels gives an image of 60×40 points at scale 2.
    return std::make_shared<Image>(std::move(name), Size{pixels->width / scale, pixels->height / scale}, scale, file);
}

ImagePtr Image::fromData(std::string bytes, double scale, std::string name) {
    auto pixels = imagePixelSize(bytes);
    // Zero, negative and NaN scales are refused, because the scale divides the size.
    if (!pixels || !(scale > 0)) return nullptr;
    auto image = std::make_shared<Image>(std::move(name), Size{pixels->width / scale, pixels->height / scale}, scale);
    image->data_ = std::make_shared<const std::string>(std::move(bytes));
    return image;
}

ImagePtr Image::named(const std::string& name) {
    if (name.empty() || !LaunchContext::exists()) return nullptr;
    auto path = LaunchContext::current().bundle().imagePath(name);
    return path ? fromFile(*path, name) : nullptr;
}

}  // namespace platform
