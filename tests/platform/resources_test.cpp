// The application bundle in resources/: its info reaches a launch, and every image the client
// asks for by name is there, drawn at twice its size in points.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/bundle.h"
#include "support/headless_launch.h"

namespace {

using nlohmann::json;

// Pixel dimensions of a PNG; both stay zero until they are read.
struct PixelSize {
    std::uint32_t width = 0, height = 0;
};

// Width and height from a PNG's header chunk; nullopt for anything that is not a PNG.
std::optional<PixelSize> pngSize(const std::filesystem::path& file) {
    // The 24 bytes hold the 8-byte signature, the 4-byte chunk length, the 4-byte chunk type, then
    // the 4-byte width and the 4-byte height.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    // A file that cannot be opened, or that is shorter than 24 bytes, fails the read and gives
    // nullopt.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Bytes 12 to 15 must be the IHDR type, since the PNG format requires that chunk to come
    // first.
    if (!std::equal(signature, signature + 8, header) || std::string(header + 12, header + 16) != "IHDR")
        return std::nullopt;
    // Reads a big-endian 32-bit word, as PNG stores it: the bytes 00 00 02 EE give 750.
    auto word = [&](int at) {
        return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
               std::uint32_t(header[at + 2]) << 8 | std::uint32_t(header[at + 3]);
    };
    return PixelSize{word(16), word(20)};
}

TEST(Resources, InfoJsonIsTheBundleInfoOfALaunch) {
    vorntest::HeadlessLaunch app;
    platform::Bundle& bundle = app.context().bundle();
    EXPECT_EQ(bundle.infoValue("CFBundleVersion"), json("1.2"));

    bool phone = false;
    for (const auto& image : bundle.launchImages()) {
        SCOPED_TRACE(image.name);
        // At least one launch image must be portrait at 375 by 667 points; the loop only sets the
        // flag, and it is checked after the loop.
        phone = phone || (image.width == 375 && image.height == 667 && image.orientation == "Portrait");
        EXPECT_TRUE(image.orientation == "Portrait" || image.orientation == "Landscape");
        auto path = bundle.imagePath(image.name);
        ASSERT_TRUE(path);
        auto size = pngSize(*path);
        ASSERT_TRUE(size);
        // Files are drawn at twice the point size, so a 375 x 667 entry needs a 750 x 1334 pixel
        // PNG.
        EXPECT_EQ(size->width, image.width * 2);
        EXPECT_EQ(size->height, image.height * 2);
    }
    EXPECT_TRUE(phone) << "no launch image for a 375 x 667 portrait screen";
}

TEST(Resources, EveryImageTheClientNamesIsInTheBundle) {
    // Opens the bundle straight from the resource directory, without a launch.
    platform::Bundle bundle(vorntest::resourceDir());
    const char* const names[] = {
        // header bar and share sheet
        "h5_back",
        "h5_share",
        "h5_refresh",
        "user_logo",
        "s_wx",
        "s_pyq",
        "s_qq",
        "s_wb",
        "s_close",
        // drop-down, panels' close button, HUD icons
        "close",
        "close.png",
        "hud/error.png",
        "hud/success.png",
        // login panels
        "loginback",
        "logiMain_logo",
        "loginMain_bj.jpg",
        "logiMain_other",
        "logiMain_wxBtn",
        "logiMain_qqBtn",
        "ot_fast_login",
        "ot_mobile_login",
        "ot_vorn_login",
        "login_icon_zh",
        "login_icon_wx",
        "login_icon_qq",
        "login_icon_select",
        "fastlogin_user_icon",
        "fastlogin_pwd_icon",
        "login_user_icon",
        "login_pwd_icon",
        "login_mobile_icon",
        "login_vcode_icon",
        "pwd_right_icon_n",
        "pwd_right_icon_s",
    };
    // Some names carry an extension and some do not; each must resolve to a path. Only paths
    // ending in .png get their header checked, so the .jpg entry is checked only for presence.
    for (const char* name : names) {
        auto path = bundle.imagePath(name);
        ASSERT_TRUE(path) << name;
        if (path->extension() == ".png") {
            EXPECT_TRUE(pngSize(*path)) << *path;
        }
    }
}

}  // namespace
