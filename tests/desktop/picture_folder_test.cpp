// Pictures of the window: one pixel per point, saved privately without replacing earlier ones.
#include <string>

#include "platform/gtk/picture_folder.h"
#include "renderer_fixture.h"
#include "support/files.h"

using namespace desktoptest;

namespace {

TEST_F(RendererTest, PicturesOfTheWindowAreSavedPrivatelyBesideEarlierOnes) {
    vorntest::ScopedUmask umask(0);
    const std::optional<std::string> png = session->snapshotPng();
    ASSERT_TRUE(png);
    const PngPixels picture(*png);
    EXPECT_EQ(picture.width(), 375);
    EXPECT_EQ(picture.height(), 667);

    const auto folder = storage.path() / "Pictures";
    const auto first = platform::gtk::savePicture(*png, folder);
    const auto second = platform::gtk::savePicture(*png, folder);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(vorntest::fileMode(*first), 0600);
    EXPECT_EQ(vorntest::fileMode(folder), 0700);
    EXPECT_EQ(vorntest::readFile(*second), *png);
}

}  // namespace
