// Pictures of the window: one pixel per point, the photo album's pictures of views, saved privately
// without replacing earlier ones.
#include <memory>
#include <string>

#include "platform/gtk/session/picture_folder.h"
#include "platform/launch/launch_context.h"
#include "renderer_fixture.h"
#include "support/files.h"

using namespace desktoptest;

namespace {

TEST_F(RendererTest, PicturesOfTheWindowAreSavedPrivatelyBesideEarlierOnes) {
    // A zero umask leaves the modes of created files exactly as savePicture asks, so the 0600 and
    // 0700 checks below test its own choice and not the runner's mask.
    vorntest::ScopedUmask umask(0);
    const std::optional<std::string> png = session->snapshotPng();
    ASSERT_TRUE(png);
    const PngPixels picture(*png);
    // The snapshot is the window at one pixel per point, so its size equals the screen bounds the
    // fixture gave the window.
    EXPECT_EQ(picture.width(), 375);
    EXPECT_EQ(picture.height(), 667);

    const auto folder = storage.path() / "Pictures";
    const auto first = platform::gtk::savePicture(*png, folder);
    const auto second = platform::gtk::savePicture(*png, folder);
    ASSERT_TRUE(first && second);
    // The same bytes saved twice into one folder must give two paths, so the second save does not
    // replace the first.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(vorntest::fileMode(*first), 0600);
    EXPECT_EQ(vorntest::fileMode(folder), 0700);
    EXPECT_EQ(vorntest::readFile(*second), *png);
}

TEST_F(RendererTest, ThePhotoAlbumTakesAViewAsItShowsNowAndSavesItToThePicturesFolder) {
    vorntest::ScopedUmask umask(0);
    const auto folder = storage.path() / "Pictures";
    session->setPictureFolder(folder);
    auto panel = std::make_shared<platform::View>(platform::Rect(10, 40, 100, 50));
    panel->setBackgroundColor(platform::Color::rgb255(255, 0, 0));
    root().addSubview(panel);  // shown in this same turn of the loop, as a panel is before its picture

    platform::PhotoAlbum& album = session->context().photoAlbum();
    // pictureOf draws the panel alone at its own 100 by 50 size, so both corners, (0, 0) and (99,
    // 49), fall on its red background.
    const platform::Picture picture = album.pictureOf(*panel);
    const PngPixels pixels(picture.png);
    ASSERT_EQ(pixels.width(), 100);
    ASSERT_EQ(pixels.height(), 50);
    EXPECT_TRUE(pixels.at(0, 0).near({255, 0, 0}));
    EXPECT_TRUE(pixels.at(99, 49).near({255, 0, 0}));
    EXPECT_EQ(PngPixels(album.pictureOf(root()).png).height(), 667) << "the root view: the whole screen";

    bool saved = false;
    // save reports through a callback, so waitFor turns the loop until it reports success. A
    // failed save leaves saved false, and the wait runs out.
    album.save(picture, [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(waitFor([&] { return saved; }));
    int files = 0;
    // The folder was empty before this save, so it must hold exactly one file: mode 0600, with the
    // picture's PNG bytes unchanged.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(vorntest::fileMode(entry.path()), 0600);
        EXPECT_EQ(vorntest::readFile(entry.path()), picture.png);
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
