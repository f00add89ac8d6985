// What the renderer draws of a view tree, read back from a picture of the window.
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "renderer_fixture.h"
#include "support/files.h"

using namespace desktoptest;
using platform::Color;
using platform::Rect;
using platform::View;

namespace {

// Colours the probes expect, compared through Pixel::near rather than exact equality; kRed and
// kWhite are used the same way below.
const Pixel kBlue{0, 0, 255}, kGreen{0, 255, 0}, kMagenta{255, 0, 255};

// Adds a coloured view to `parent`, with `frame` in the parent's coordinates. Views added later
// stack in front of earlier siblings, so the order of calls decides what overlaps what. The view
// is returned so the caller can set hidden, alpha, border or clipping on it after it is in the
// tree.
std::shared_ptr<View> addView(View& parent, Rect frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    parent.addSubview(view);
    return view;
}

// A one-colour PNG of `size` pixels.
std::string solidPng(int size, Pixel colour) {
    // Tightly packed RGBA, four bytes per pixel. Widening to size_t before multiplying keeps the
    // product out of int; size 40 gives 40*40*4 = 6400 bytes.
    std::vector<guchar> pixels(static_cast<std::size_t>(size) * size * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<guchar>(colour.red);
        pixels[i + 1] = static_cast<guchar>(colour.green);
        pixels[i + 2] = static_cast<guchar>(colour.blue);
        // Fully opaque, so the decoded image shows exactly `colour` and is not blended with what
        // lies behind it.
        pixels[i + 3] = 255;
    }
    // g_bytes_new copies the buffer, so the vector can go away on return; the texture takes its
    // own reference, which is why ours is dropped right after.
    GBytes* bytes = g_bytes_new(pixels.data(), pixels.size());
    GdkTexture* texture = gdk_memory_texture_new(size, size, GDK_MEMORY_R8G8B8A8, bytes, static_cast<gsize>(size) * 4);
    g_bytes_unref(bytes);
    GBytes* png = gdk_texture_save_to_png_bytes(texture);
    g_object_unref(texture);
    gsize length = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(png, &length));
    // The PNG bytes are held in a std::string by length, since encoded data may contain zero
    // bytes.
    std::string out(data, length);
    g_bytes_unref(png);
    return out;
}

// Casts the Rect's coordinates to int (dropping any fraction) for PngPixels::darkPixels; every
// area passed here is whole.
int darkPixels(const PngPixels& picture, Rect area) {
    return picture.darkPixels(static_cast<int>(area.x()), static_cast<int>(area.y()), static_cast<int>(area.width()),
                              static_cast<int>(area.height()));
}

TEST_F(RendererTest, ViewsAreComposedAsOnThePhone) {
    addView(root(), Rect(10, 10, 100, 100), Color::rgb255(255, 0, 0));
    addView(root(), Rect(60, 60, 100, 100), Color::rgb255(0, 0, 255));  // later: in front
    // This hidden view covers the whole window. If it drew, every white probe below would read
    // green.
    addView(root(), Rect(0, 0, 375, 667), Color::rgb255(0, 255, 0))->setHidden(true);
    auto faded = addView(root(), Rect(200, 10, 100, 100), Color::black());
    // Black at half alpha over the white window: 255 * 0.5 = 127.5, which the probe below expects
    // as 127.
    faded->setAlpha(0.5);
    // The corner arc is centred at (230,180) with radius 30. Probe (203,153) lies sqrt(27² + 27²)
    // ≈ 38 from that centre, so it is outside the arc and shows white.
    addView(root(), Rect(200, 150, 100, 100), Color::rgb255(255, 0, 0))->setCornerRadius(30);
    auto bordered = addView(root(), Rect(20, 300, 100, 100), Color::white());
    // The border is drawn inside the frame: x 22 is 2 points in from the left edge at 20, within
    // the 6-point border, while x 70 is past it.
    bordered->setBorderWidth(6);
    bordered->setBorderColor(Color::rgb255(0, 255, 0));
    auto clipping = addView(root(), Rect(200, 400, 60, 60), Color::rgb255(0, 0, 255));
    clipping->setClipsToBounds(true);
    // In window coordinates the child spans (230,430) to (330,530), and the parent clips to
    // (200,400)-(260,460). Probe (245,445) lands in the overlap; probe (280,480) lies outside the
    // parent, so it shows white.
    addView(*clipping, Rect(30, 30, 100, 100), Color::rgb255(255, 0, 0));
    auto overflowing = addView(root(), Rect(20, 450, 60, 60), Color::rgb255(0, 0, 255));
    // Without clipping, the child spans (50,480)-(150,580) in window coordinates and still draws
    // at (100,530).
    addView(*overflowing, Rect(30, 30, 100, 100), Color::rgb255(255, 0, 0));

    const PngPixels picture = this->picture();
    // The picture matches the window's size in points, so probe coordinates are points.
    ASSERT_EQ(picture.width(), 375);  // one pixel per point
    ASSERT_EQ(picture.height(), 667);
    const AtPoint<Pixel> probes[] = {
        {20, 20, kRed, "a view's background at its frame"},
        {80, 80, kBlue, "a later subview lies in front"},
        {150, 150, kBlue, "the front view's own area"},
        {180, 300, kWhite, "the window's background; a hidden view draws nothing"},
        {250, 60, {127, 127, 127}, "half alpha over white"},
        {203, 153, kWhite, "outside the rounded corner"},
        {250, 200, kRed, "inside the rounded view"},
        {22, 350, kGreen, "the border, inside the frame"},
        {70, 350, kWhite, "inside the border"},
        {245, 445, kRed, "a subview placed in its parent's coordinates"},
        {280, 480, kWhite, "a subview clipped by a parent that clips"},
        {100, 530, kRed, "a subview outside a parent that does not clip"},
    };
    for (const auto& probe : probes) {
        // On failure, the message prints the channels actually seen.
        const Pixel seen = picture.at(probe.x, probe.y);
        EXPECT_TRUE(seen.near(probe.expected)) << probe.what << " at (" << probe.x << "," << probe.y
                                               << "): " << seen.red << "," << seen.green << "," << seen.blue;
    }
}

TEST_F(RendererTest, ImagesButtonsAndTextAreDrawnWhereTheyStand) {
    // The "@2x" name makes fromFile treat the image as double scale, so 40 pixels become 20 points
    // (checked below).
    const auto file = tempDir() / "magenta@2x.png";
    vorntest::writeFile(file, solidPng(40, kMagenta));
    platform::ImagePtr image = platform::Image::fromFile(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), (platform::Size{20, 20}));  // points at 2x

    // Under the default content mode the 20x20 image fills the 100x50 frame, which ends at
    // (110,60). Probe (105,55) lies near that far corner.
    auto stretched = std::make_shared<platform::ImageView>(Rect(10, 10, 100, 50));
    stretched->setImage(image);
    root().addSubview(stretched);
    auto centred = std::make_shared<platform::ImageView>(Rect(10, 100, 100, 100));
    centred->setImage(image);
    // Centred, the 20-point image spans (50,140)-(70,160). Point (60,150) is inside it; (25,150)
    // is outside it but still in the view.
    centred->setContentMode(platform::ContentMode::Center);
    root().addSubview(centred);

    // An image drawn in memory (no file) shows as well.
    auto drawn = std::make_shared<platform::ImageView>(Rect(250, 100, 60, 60));
    drawn->setImage(platform::Image::fromData(solidPng(30, kGreen)));
    root().addSubview(drawn);

    auto button = std::make_shared<platform::Button>(Rect(150, 10, 200, 60));
    button->setBackgroundImage(image);
    button->setTitle("登 录");
    button->setTitleColor(Color::black());
    button->setTitleFont(platform::Font::boldSystemFont(24));
    root().addSubview(button);

    auto label = std::make_shared<platform::Label>(Rect(10, 300, 355, 60));
    label->setText("沃恩中文字");
    label->setFont(platform::Font::systemFont(40));
    label->setTextAlignment(platform::TextAlignment::Center);
    root().addSubview(label);

    PngPixels picture = this->picture();
    EXPECT_TRUE(picture.at(105, 55).near(kMagenta)) << "scaled to fill the view";
    EXPECT_TRUE(picture.at(60, 150).near(kMagenta)) << "centred at its size";
    EXPECT_TRUE(picture.at(25, 150).near(kWhite)) << "nothing beside a centred image";
    EXPECT_TRUE(picture.at(280, 130).near(kGreen)) << "the image drawn in memory";
    EXPECT_TRUE(picture.at(155, 15).near(kMagenta)) << "the button's background image";
    // The black title leaves dark pixels on the magenta background; at least 50 are expected
    // inside the button.
    EXPECT_GT(darkPixels(picture, Rect(150, 10, 200, 60)), 50) << "the button's title";
    const int labelInk = darkPixels(picture, Rect(10, 300, 355, 60));
    EXPECT_GT(labelInk, 300) << "the label's Chinese text";
    // The band below the label holds no views, so any ink there would be text drawn outside the
    // label's frame.
    EXPECT_EQ(darkPixels(picture, Rect(10, 365, 355, 100)), 0) << "nothing below the label";

    // A change of text reaches the screen; an empty text draws nothing.
    label->setText("");
    // A fresh picture is taken so the cleared text is read back from a new paint.
    picture = this->picture();
    EXPECT_EQ(darkPixels(picture, Rect(10, 300, 355, 60)), 0);
}

}  // namespace
