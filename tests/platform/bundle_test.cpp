// The bundle: images by name with their scale variants, info values and the launch-image list.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/bundle.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

using nlohmann::json;
using platform::Bundle;

namespace {

TEST(Bundle, ImagesByNamePreferThe2xVariant) {
    vorntest::TempDir dir;
    auto res = dir.path() / "resources";
    std::filesystem::create_directories(res / "panels");
    // The decoys are a text file, a JPEG (found only when named with its extension) and a nested
    // image that is reached with a slash in the name.
    for (const char* name : {"logo.png", "logo@2x.png", "plain.png", "big@3x.png", "photo.jpg", "panels/back.png",
                             "only@2x.png", "notes.txt"})
        vorntest::writeFile(res / name, "x");
    // outside.png is a real file beside the resource directory, so the three escaping names
    // ("../outside", "panels/../../outside" and the absolute path) would find it if imagePath let
    // a name leave the resource directory.
    vorntest::writeFile(dir.path() / "outside.png", "x");
    // A directory named folder.png gives "folder" a PNG path that exists on disk but is not a
    // regular file.
    std::filesystem::create_directory(res / "folder.png");
    Bundle bundle(res);

    struct Case {
        std::string name;
        std::optional<std::string> found;  // relative to the resource directory
    };
    const std::vector<Case> cases = {
        {"logo", "logo@2x.png"},
        {"logo.png", "logo@2x.png"},
        {"logo@2x", "logo@2x.png"},
        {"logo@2x.png", "logo@2x.png"},
        {"plain", "plain.png"},
        {"big", "big@3x.png"},
        {"only", "only@2x.png"},
        {"photo.jpg", "photo.jpg"},
        {"photo", std::nullopt},  // a name without extension means a PNG
        {"panels/back", "panels/back.png"},
        {"notes.txt", std::nullopt},
        {"folder", std::nullopt},  // not a regular file
        {"missing", std::nullopt},
        {"", std::nullopt},
        {"../outside", std::nullopt},
        {"panels/../../outside", std::nullopt},
        {(dir.path() / "outside").string(), std::nullopt},
    };
    for (const auto& c : cases) {
        auto path = bundle.imagePath(c.name);
        if (c.found) {
            ASSERT_TRUE(path) << c.name;
            EXPECT_EQ(*path, res / *c.found) << c.name;
        } else {
            // On an unexpected hit, the message shows the path that was found.
            EXPECT_FALSE(path) << c.name << " -> " << path.value_or("");
        }
    }
}

TEST(Bundle, InfoValues) {
    // The resource directory need not exist for info lookups; the values come from the dictionary
    // passed in.
    Bundle bundle("/nonexistent", {{"CFBundleVersion", "1.0.3"}});
    EXPECT_EQ(bundle.infoValue("CFBundleVersion"), json("1.0.3"));
    // A key that is absent reads as JSON null rather than throwing.
    EXPECT_TRUE(bundle.infoValue("CFBundleIdentifier").is_null());
    // setInfoValue replaces the stored value, and the next infoValue sees it.
    bundle.setInfoValue("CFBundleVersion", "12");
    EXPECT_EQ(bundle.infoValue("CFBundleVersion"), json("12"));
    EXPECT_TRUE(Bundle("/nonexistent", json::array()).infoValue("x").is_null());  // not a dictionary
}

// Of the four entries, the string "not an entry" is skipped. The last object has no name and a
// size in the wrong format, yet it still counts as an image, so three images come out in list
// order.
TEST(Bundle, LaunchImagesComeFromTheInfoDictionaryInOrder) {
    json info = {{"UILaunchImages",
                  {{{"UILaunchImageName", "Default-568h"},
                    {"UILaunchImageSize", "{320, 568}"},
                    {"UILaunchImageOrientation", "Portrait"}},
                   {{"UILaunchImageName", "Default-667h"},
                    {"UILaunchImageSize", "{375,667}"},
                    {"UILaunchImageOrientation", "Portrait"}},
                   "not an entry",
                   {{"UILaunchImageSize", "320x568"}}}}};
    Bundle bundle("/nonexistent", info);
    const auto& images = bundle.launchImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].name, "Default-568h");
    EXPECT_EQ(images[0].width, 320);
    EXPECT_EQ(images[0].height, 568);
    EXPECT_EQ(images[0].orientation, "Portrait");
    EXPECT_EQ(images[1].name, "Default-667h");
    EXPECT_EQ(images[1].width, 375);
    EXPECT_EQ(images[2].name, "");
    EXPECT_EQ(images[2].width, 0);  // a size text the platform cannot read is the zero size

    // launchImages follows later changes to the info dictionary; an empty list gives no images.
    bundle.setInfoValue("UILaunchImages", json::array());
    EXPECT_TRUE(bundle.launchImages().empty());
}

// sizeFromString reads "{w, h}" text with optional spaces around the braces and numbers. Text
// without braces, with one number, with non-numbers, or empty text gives 0 by 0. The numbers parse
// as doubles, so "1e2" is 100, "736.5" keeps its fraction and "-3" stays negative.
TEST(Bundle, SizeFromString) {
    struct Case {
        const char* text;
        double width, height;
    };
    const Case cases[] = {
        {"{320, 568}", 320, 568},
        {"{375,667}", 375, 667},
        {" { 414 , 736.5 } ", 414, 736.5},
        {"{320}", 0, 0},
        {"320, 568", 0, 0},
        {"{a, b}", 0, 0},
        {"", 0, 0},
        {"{1e2, -3}", 100, -3},
    };
    for (const auto& c : cases) {
        auto size = Bundle::sizeFromString(c.text);
        EXPECT_EQ(size.width, c.width) << c.text;
        EXPECT_EQ(size.height, c.height) << c.text;
    }
}

// loadInfo reads Info.json from the given directory. A missing file, a top-level array and text
// that does not parse each give an empty object instead of an error.
TEST(Bundle, InfoIsReadFromInfoJsonInTheBundle) {
    vorntest::TempDir dir;
    EXPECT_EQ(Bundle::loadInfo(dir.path()), json::object());  // none
    vorntest::writeFile(dir.path() / "Info.json", R"({"CFBundleVersion": "2.5"})");
    EXPECT_EQ(Bundle::loadInfo(dir.path()), (json{{"CFBundleVersion", "2.5"}}));
    vorntest::writeFile(dir.path() / "Info.json", R"(["CFBundleVersion"])");
    EXPECT_EQ(Bundle::loadInfo(dir.path()), json::object());
    vorntest::writeFile(dir.path() / "Info.json", "{garbage");
    EXPECT_EQ(Bundle::loadInfo(dir.path()), json::object());
}

// The launch's bundle carries bundleInfo from the launch options, and its resource directory is
// the suite's own resource directory.
TEST(Bundle, ALaunchCarriesTheInfoTheTestGives) {
    vorntest::HeadlessLaunch app({.bundleInfo = {{"CFBundleVersion", "1.0.3"}}});
    EXPECT_EQ(app.context().bundle().infoValue("CFBundleVersion"), json("1.0.3"));
    EXPECT_EQ(app.context().bundle().resourceDir(), vorntest::resourceDir());
}

}  // namespace
