// Text measuring, UTF-16 offsets, and image sizes read from file headers.
#include <string>

#include <gtest/gtest.h>

#include "platform/base/utf16.h"
#include "platform/views/image.h"
#include "platform/views/text_measure.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

TEST(Utf16, LengthsAndOffsetsCountUnitsAndNeverSplitAPair) {
    const std::string text = "a😀中";  // units: 1 + 2 + 1
    EXPECT_EQ(utf16::length(text), 4u);
    EXPECT_EQ(utf16::byteOffset(text, 1), 1u);
    // Unit offset 2 falls between the two halves of the emoji's pair and is moved back to the
    // emoji's first byte, 1.
    EXPECT_EQ(utf16::byteOffset(text, 2), 1u) << "inside the pair: back to its start";
    // Unit 3 comes after 1 + 2 units, which in bytes is 1 for 'a' plus 4 for the emoji, giving 5.
    EXPECT_EQ(utf16::byteOffset(text, 3), 5u);
    // An offset past the end is clamped to the byte size.
    EXPECT_EQ(utf16::byteOffset(text, 99), text.size());
    // Units 1 and 2 are exactly the emoji, so it is replaced whole.
    EXPECT_EQ(utf16::replace(text, 1, 2, "b"), "ab中");
    EXPECT_EQ(utf16::replace(text, 1, 1, ""), "a中") << "a range ending inside a pair takes the pair";
    // A location past the end appends the replacement.
    EXPECT_EQ(utf16::replace(text, 10, 5, "!"), "a😀中!");
    EXPECT_EQ(utf16::length("\xff\xfe"
                            "a"),
              3u)
        << "each broken byte is one unit";
}

TEST(TextMeasure, WrapsWithinTheWidthAndAddsLinesOfTheFontsHeight) {
    const Font font = Font::systemFont(14);
    const double line = font.lineHeight();
    // Empty text measures zero both ways.
    EXPECT_EQ(measureText("", font, {207, 999}), (Size{0, 0}));

    Size one = measureText("上一个订单正在处理", font, {207, 999});
    // Each of the nine wide characters is 14 wide, the font size, giving 9 × 14 = 126.
    EXPECT_DOUBLE_EQ(one.width, 9 * 14.0);
    EXPECT_DOUBLE_EQ(one.height, line);

    // 25 x's, a space, then 25 y's. The two-line result shows the break falls at the space.
    Size wrapped = measureText(std::string(25, 'x') + " " + std::string(25, 'y'), font, {207, 999});
    EXPECT_LE(wrapped.width, 207);
    EXPECT_DOUBLE_EQ(wrapped.height, 2 * line);

    std::string twentyWide;
    for (int i = 0; i < 20; ++i) twentyWide += "中";
    // Twenty wide characters at 14 each would need 280, more than 207, so they wrap without
    // needing any space.
    Size cjk = measureText(twentyWide, font, {207, 999});
    EXPECT_LE(cjk.width, 207);
    EXPECT_DOUBLE_EQ(cjk.height, 2 * line) << "wide characters break anywhere";

    // A newline starts a line even when the width has room.
    EXPECT_DOUBLE_EQ(measureText("a\nb", font, {207, 999}).height, 2 * line);
    // A height of 2.5 lines holds only two whole lines.
    EXPECT_DOUBLE_EQ(measureText(std::string(500, 'x'), font, {207, 2.5 * line}).height, 2 * line)
        << "lines past the height are dropped";
    // Zero bounds still give a width, and the bold face measures wider than the regular face.
    EXPECT_GT(measureText("abc", Font::boldSystemFont(14), {0, 0}).width, measureText("abc", font, {0, 0}).width);
}

TEST(Image, SizesComeFromPngAndJpegHeaders) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\xc8", 24);
    EXPECT_EQ(imagePixelSize(png), (Size{300, 200}));
    // One byte shorter than the full 24-byte string gives nullopt rather than a partial size.
    EXPECT_EQ(imagePixelSize(png.substr(0, 23)), std::nullopt);
    // A JPEG: start of image, a 4-byte APP0 segment, then a baseline frame of 640 x 480.
    std::string jpeg("\xff\xd8\xff\xe0\0\x04\0\0\xff\xc0\0\x11\x08\x01\xe0\x02\x80", 17);
    EXPECT_EQ(imagePixelSize(jpeg), (Size{640, 480}));
    // A segment length below 2 cannot even cover its own length field, so the header is rejected.
    EXPECT_EQ(imagePixelSize(std::string("\xff\xd8\xff\xe0\0\x01", 6)), std::nullopt) << "a segment length below 2";
    // Headers other than PNG and JPEG give no size.
    EXPECT_EQ(imagePixelSize("GIF89a"), std::nullopt);
}

TEST(Image, BundleImagesAreSizedInPointsByTheirScale) {
    vorntest::HeadlessLaunch launch;
    auto close = Image::named("close");
    ASSERT_NE(close, nullptr);
    // At scale 2, the 20 × 20 point size comes from 40 × 40 pixels.
    EXPECT_EQ(close->scale(), 2.0);
    EXPECT_EQ(close->size(), (Size{20, 20}));
    auto background = Image::named("loginMain_bj.jpg");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->size(), (Size{375, 667}));
    // Unknown names give null, not an empty image.
    EXPECT_EQ(Image::named("no such image"), nullptr);

    vorntest::TempDir dir("vorn-image");
    vorntest::writeFile(dir.path() / "broken.png", "not an image");
    // A file whose content is not an image gives null.
    EXPECT_EQ(Image::fromFile(dir.path() / "broken.png"), nullptr);
}

}  // namespace
