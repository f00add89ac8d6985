#pragma once
// Reading the pixels of a PNG picture of the window.
#include <cstdint>
#include <string>
#include <vector>

namespace desktoptest {

struct Pixel {
    int red = 0, green = 0, blue = 0;
    // Whether every channel is within `tolerance` of the other pixel's.
    bool near(Pixel other, int tolerance = 8) const;
};

inline constexpr Pixel kWhite{255, 255, 255};
inline constexpr Pixel kRed{255, 0, 0};

class PngPixels {
public:
    // An empty picture when the bytes are not a PNG.
    explicit PngPixels(const std::string& png);

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel at(int x, int y) const;  // black outside the picture
    // How many pixels of the area are darker than middle grey (ink on a light ground).
    int darkPixels(int x, int y, int width, int height) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace desktoptest
