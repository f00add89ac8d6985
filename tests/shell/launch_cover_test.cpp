// The launch cover's image: the bundle's launch-image entry that fits the screen and the status
// bar's orientation, the last one when several fit.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/launch/launch_context.h"
#include "support/client_launch.h"

namespace {

nlohmann::json entry(const char* name, const char* size, const char* orientation) {
    return {{"UILaunchImageName", name}, {"UILaunchImageSize", size}, {"UILaunchImageOrientation", orientation}};
}

// Images that exist in the bundle; the names say nothing of their sizes, the entries do.
const nlohmann::json kInfo = {
    {"UILaunchImages",
     {entry("LaunchImage-480h", "{375, 667}", "Portrait"), "not an entry",
      entry("LaunchImage-568h", "{375,667}", "Portrait"), entry("LaunchImage-736h", "{375, 666}", "Portrait"),
      entry("LaunchImage-667h-Landscape", "{375, 667}", "Landscape"),
      entry("LaunchImage-667h", "{667, 375}", "Landscape")}},
};

std::string imageName(const platform::ImagePtr& image) { return image ? image->name() : "(none)"; }

TEST(LaunchCover, LastEntryFittingScreenAndOrientationWins) {
    using Orientation = platform::InterfaceOrientation;
    struct Case {
        Orientation orientation;
        platform::Size screen;
        const char* image;
    };
    const Case cases[] = {
        {Orientation::Portrait, {375, 667}, "LaunchImage-568h"},
        {Orientation::PortraitUpsideDown, {375, 667}, "LaunchImage-568h"},
        {Orientation::LandscapeLeft, {375, 667}, "LaunchImage-667h-Landscape"},
        {Orientation::LandscapeRight, {667, 375}, "LaunchImage-667h"},
        {Orientation::Unknown, {375, 667}, "LaunchImage-667h-Landscape"},
        {Orientation::Portrait, {414, 736}, "(none)"},
    };
    for (const Case& c : cases) {
        vorntest::ClientLaunch client({.bundleInfo = kInfo});
        client.context().application().setStatusBarOrientation(c.orientation);
        client.context().mainScreen().setSize(c.screen);
        client.context().userDefaults().set("sns_auth", "abc");  // logged in: the cover shows
        client.start();
        tarnuVc& tarnu = client.tarnu();
        EXPECT_EQ(imageName(tarnu.getTheLaunchImage()), c.image) << static_cast<int>(c.orientation);
        EXPECT_EQ(imageName(tarnu.backgroundView->image()), c.image) << static_cast<int>(c.orientation);
        // Without an image the cover still covers, until the page has loaded.
        EXPECT_TRUE(tarnu.backgroundView->isVisible());
        EXPECT_EQ(tarnu.backgroundView->frame(), platform::Rect(0, 0, c.screen.width, c.screen.height));
    }
}

TEST(LaunchCover, MalformedLaunchImageListGivesNoImage) {
    for (const nlohmann::json& list : {nlohmann::json("text"), nlohmann::json::array({42, nullptr}),
                                       nlohmann::json::array({entry("no-such-image", "{375, 667}", "Portrait")})}) {
        vorntest::ClientLaunch client({.bundleInfo = {{"UILaunchImages", list}}});
        client.context().application().setStatusBarOrientation(platform::InterfaceOrientation::Portrait);
        client.start();
        EXPECT_EQ(client.tarnu().backgroundView->image(), nullptr) << list;
    }
}

}  // namespace
