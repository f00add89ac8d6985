// The guest login in the desktop window: one click makes a guest account on the stand-in, the result
// panel shows its name and password, their picture lands in the pictures folder as a private PNG,
// and "立 即 登 录" opens the game logged in.
#include <cmath>
#include <string>
#include <vector>

#include "account/login_panel_style.h"
#include "login_screens_fixture.h"
#include "support/files.h"

using namespace desktoptest;

namespace {

constexpr const char* kResultTitle = "游客账号申请成功";
constexpr const char* kEnter = "立 即 登 录";

Pixel pixelOf(platform::Color colour) {
    return {static_cast<int>(std::lround(colour.red * 255)), static_cast<int>(std::lround(colour.green * 255)),
            static_cast<int>(std::lround(colour.blue * 255))};
}

TEST_F(LoginScreensTest, GuestButtonMakesAnAccountShowsItSavesItsPictureAndEntersTheGame) {
    vorntest::TempDir pictures("vorn-pictures");
    startLoggedOut();
    session->setPictureFolder(pictures.path());
    ASSERT_TRUE(clickTag(kOtherWaysTag));
    ASSERT_TRUE(clickTag(kGuestLoginTag));

    ASSERT_TRUE(waitFor([] { return vorntest::isTextVisible(kResultTitle) || vorntest::topAlert(); }));
    ASSERT_EQ(accountServer.guests->guests().size(), 1u) << vorntest::topAlertMessage().value_or("");
    const maker::GuestServer::Guest guest = accountServer.guests->guests()[0];
    platform::View* panel = vorntest::findByText(kResultTitle)->superview();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(vorntest::isTextVisible(guest.name, panel));
    EXPECT_TRUE(vorntest::isTextVisible(guest.password, panel));

    // The picture of the screen with the panel on it: a private PNG of the window's size.
    ASSERT_TRUE(waitFor([&] { return !vorntest::listDir(pictures.path()).empty(); }));
    const std::vector<std::string> saved = vorntest::listDir(pictures.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].ends_with(".png")) << saved[0];
    EXPECT_EQ(vorntest::fileMode(pictures.path() / saved[0]), 0600);
    const PngPixels picture(vorntest::readFile(pictures.path() / saved[0]));
    const platform::Rect screen = tarnu().view()->bounds();
    EXPECT_EQ(picture.width(), static_cast<int>(screen.width()));
    EXPECT_EQ(picture.height(), static_cast<int>(screen.height()));
    // It shows what the window shows: the panel over the start screen.
    const PngPixels window = this->picture();
    platform::Button* enter = vorntest::findButton(kEnter, panel);
    ASSERT_NE(enter, nullptr);
    const platform::Rect button = platform::gtk::windowFrameOf(*enter);
    const platform::Point blueOfTheButton{button.x() + 6, button.center().y};
    const platform::Point insidePanel = platform::gtk::windowFrameOf(*panel).center();
    for (const platform::Point at : {blueOfTheButton, insidePanel, platform::Point{4, 300}}) {
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        EXPECT_TRUE(picture.at(x, y).near(window.at(x, y))) << "at " << x << "," << y;
    }
    EXPECT_TRUE(picture.at(static_cast<int>(blueOfTheButton.x), static_cast<int>(blueOfTheButton.y))
                    .near(pixelOf(account::primaryButtonColor()), 24));

    ASSERT_TRUE(clickThrough(*enter));
    ASSERT_TRUE(waitForReports("load", 2));
    EXPECT_FALSE(panel->isVisible());
    const std::string cookie = lastReport("load")["cookie"].get<std::string>();
    EXPECT_NE(cookie.find("sns_user=" + guest.name), std::string::npos) << cookie;
}

}  // namespace
