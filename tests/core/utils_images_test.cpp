// Utils' image methods: scaling, the dashed line, size probes against the stand-in server over
// HTTPS, and saving and loading pictures.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/utils.h"
#include "maker/image_files.h"
#include "platform/net/http_transport.h"
#include "platform/views/image.h"
#include "platform/views/image_context.h"
#include "platform/views/image_view.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/headless_stage.h"
#include "support/stand_in.h"
#include "support/temp_dir.h"

using platform::Size;

namespace {

// Decodes the bytes of the generated sample image at that path into an Image.
platform::ImagePtr sample(const std::string& path) { return platform::Image::fromData(maker::sampleImage(path).bytes); }

// Colour channels out of 255 within a small tolerance of the expected ones.
void expectColour(const std::optional<platform::Color>& colour, int r, int g, int b, const std::string& where) {
    ASSERT_TRUE(colour) << where;
    EXPECT_NEAR(colour->red * 255, r, 12) << where;
    EXPECT_NEAR(colour->green * 255, g, 12) << where;
    EXPECT_NEAR(colour->blue * 255, b, 12) << where;
}

// The result is height × target / width: 100 × 50 / 200 = 25, and 200 × 600 / 300 = 400. A zero
// width gives 0.
TEST(UtilsImages, CompressHeightKeepsTheProportions) {
    const struct {
        Size size;
        double target, expected;
    } cases[] = {{{200, 100}, 50, 25}, {{0, 100}, 50, 0}, {{300, 200}, 600, 400}, {{3, 1}, 1, 1.0 / 3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Utils::getCompressHeigtForWidth(c.size, c.target), c.expected)
            << c.size.width << "x" << c.size.height;
}

// Drawing needs the headless launch. The image is redrawn at the target width with its proportions
// kept, so 300 × 200 becomes 150 × 100 at scale 1. The centre pixel shows the picture was actually
// drawn. A null image and a zero-width image both give null.
TEST(UtilsImages, ImageCompressForWidthRedrawsAtTheTargetWidth) {
    vorntest::HeadlessLaunch app;
    const struct {
        const char* path;
        double target;
        Size expected;
        int r, g, b;
    } cases[] = {
        {"/images/picture.png", 150, {150, 100}, 255, 0, 0},
        {"/images/photo.jpg", 60, {60, 40}, 200, 40, 40},
        {"/images/gray.jpg", 240, {240, 160}, 128, 128, 128},
    };
    for (const auto& c : cases) {
        const platform::ImagePtr scaled = Utils::imageCompressForWidth(sample(c.path), c.target);
        ASSERT_TRUE(scaled) << c.path;
        EXPECT_EQ(scaled->size(), c.expected) << c.path;
        EXPECT_EQ(scaled->scale(), 1);
        expectColour(platform::pixelColor(*scaled, static_cast<int>(c.expected.width / 2),
                                          static_cast<int>(c.expected.height / 2)),
                     c.r, c.g, c.b, c.path);
    }
    EXPECT_EQ(Utils::imageCompressForWidth(nullptr, 50), nullptr);
    EXPECT_EQ(Utils::imageCompressForWidth(std::make_shared<platform::Image>("flat", Size{0, 10}), 50), nullptr);
}

// setLineDash redraws the view's image at the view's frame size. It keeps an existing picture
// underneath and draws the line along row 0; with no picture, everything below the line stays
// transparent.
TEST(UtilsImages, SetLineDashDrawsAGreyDashedLineAlongTheTop) {
    vorntest::HeadlessLaunch app;
    platform::ImageView onImage(platform::Rect(0, 0, 12, 4));
    onImage.setImage(sample("/images/picture.png"));
    platform::ImageView bare(platform::Rect(5, 5, 12, 4));
    for (platform::ImageView* view : {&onImage, &bare}) {
        Utils::setLineDash(*view);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size(), (Size{12, 4}));
    }
    // Under the line the picture stays; the line itself is the grey of RGB (188, 188, 190).
    expectColour(platform::pixelColor(*onImage.image(), 6, 3), 255, 0, 0, "picture below the line");
    EXPECT_EQ(platform::pixelColor(*bare.image(), 6, 3)->alpha, 0) << "nothing below the line without a picture";
    for (int x = 0; x < 12; ++x) expectColour(platform::pixelColor(*bare.image(), x, 0), 188, 188, 190, "line");
    // Dashes of one point with one point between: round caps reach into the gaps, but cover less.
    for (int x = 2; x < 10; x += 2)
        EXPECT_GT(platform::pixelColor(*bare.image(), x, 0)->alpha,
                  platform::pixelColor(*bare.image(), x + 1, 0)->alpha + 0.05)
            << "column " << x;

    // A frame without area has nothing to draw on: the view keeps its image.
    platform::ImageView empty(platform::Rect(0, 0, 0, 4));
    const auto kept = sample("/images/picture.png");
    empty.setImage(kept);
    Utils::setLineDash(empty);
    EXPECT_EQ(empty.image(), kept);
}

// Requests made in this fixture are answered by server(), which also records them for the checks.
class UtilsImageProbes : public ::testing::Test, public vorntest::HeadlessStage<vorntest::HeadlessLaunch> {
protected:
    UtilsImageProbes() : HeadlessStage(vorntest::standInOptions()) {}

    // Every probe uses this one host, so server().requestsTo can pick out a request by path alone.
    static std::string url(const std::string& path) { return "https://www.vorn.localhost" + path; }
    static platform::HttpRequest requestFor(const std::string& path) {
        platform::HttpRequest request;
        request.url = url(path);
        return request;
    }
    // Serves `bytes` at `path`, cut to the asked range by the HTTP library as the image files are.
    void serve(const std::string& path, std::string bytes) {
        server().handle(
            path, [bytes = std::move(bytes)](const maker::RecordedRequest&) { return maker::Reply::text(bytes); });
    }
};

using Probe = Size (*)(platform::HttpRequest&);

// Each probe fetches only the header bytes it needs: bytes 16–23 for PNG, 6–9 for GIF, and the
// first 210 for JPEG. A JPEG reply shorter than 210 bytes, such as the 196-byte gray.jpg, still
// gives the size.
TEST_F(UtilsImageProbes, ReadTheSizeFromTheHeaderBytesOfEachFormat) {
    const struct {
        const char* what;
        Probe probe;
        const char* path;
        const char* range;
        Size expected;
    } cases[] = {
        {"PNG", Utils::downloadPNGImageSizeWithRequest, "/images/picture.png", "bytes=16-23", {300, 200}},
        {"GIF", Utils::downloadGIFImageSizeWithRequest, "/images/picture.gif", "bytes=6-9", {300, 200}},
        {"JPEG, two tables", Utils::downloadJPGImageSizeWithRequest, "/images/photo.jpg", "bytes=0-209", {300, 200}},
        {"JPEG, one table, 196 bytes",
         Utils::downloadJPGImageSizeWithRequest,
         "/images/gray.jpg",
         "bytes=0-209",
         {120, 80}},
        {"JPEG, one table, 210 bytes",
         Utils::downloadJPGImageSizeWithRequest,
         "/long-gray.jpg",
         "bytes=0-209",
         {120, 80}},
    };
    // Pads gray.jpg past 210 bytes so that the range cut actually takes effect on this reply.
    serve("/long-gray.jpg", maker::sampleImage("/images/gray.jpg").bytes + std::string(100, '\0'));
    for (const auto& c : cases) {
        platform::HttpRequest request = requestFor(c.path);
        request.headers.emplace_back("range", "bytes=0-1");  // the probe's own range replaces it
        EXPECT_EQ(c.probe(request), c.expected) << c.what;
        const auto received = server().requestsTo(c.path);
        ASSERT_EQ(received.size(), 1u) << c.what;
        EXPECT_EQ(received[0].scheme, "https");
        EXPECT_EQ(received[0].header("Range"), c.range) << c.what;
        // Both spellings are counted, so a leftover lowercase header beside the probe's own Range
        // would fail the test.
        EXPECT_EQ(std::count_if(received[0].headers.begin(), received[0].headers.end(),
                                [](const auto& h) { return h.first == "Range" || h.first == "range"; }),
                  1)
            << c.what;
    }
}

// Every failure gives {0, 0}. The cut replies leave 4 bytes of the PNG range 16–23 and 2 bytes of
// the GIF range 6–9.
TEST_F(UtilsImageProbes, GiveTheZeroSizeForRepliesThatDoNotFit) {
    const std::string png = maker::sampleImage("/images/picture.png").bytes;
    const std::string gif = maker::sampleImage("/images/picture.gif").bytes;
    const std::string photo = maker::sampleImage("/images/photo.jpg").bytes;
    const std::string gray = maker::sampleImage("/images/gray.jpg").bytes;
    std::string noTableAt21 = photo;
    // Overwrites byte 21 so that the marker the JPEG probe expects there is no longer present.
    noTableAt21[21] = '\xE1';
    serve("/cut.png", png.substr(0, 20));
    serve("/cut.gif", gif.substr(0, 8));
    serve("/no-table.jpg", noTableAt21);
    serve("/88.jpg", gray.substr(0, 88));
    serve("/95.jpg", gray.substr(0, 95));  // long enough to be read, too short for the size
    server().setFault("/drop.png", maker::Fault::DropConnection);
    const struct {
        const char* what;
        Probe probe;
        const char* path;
    } cases[] = {
        {"PNG of 4 bytes", Utils::downloadPNGImageSizeWithRequest, "/cut.png"},
        {"GIF of 2 bytes", Utils::downloadGIFImageSizeWithRequest, "/cut.gif"},
        {"JPEG without a table marker at byte 21", Utils::downloadJPGImageSizeWithRequest, "/no-table.jpg"},
        {"JPEG of 88 bytes", Utils::downloadJPGImageSizeWithRequest, "/88.jpg"},
        {"JPEG of 95 bytes", Utils::downloadJPGImageSizeWithRequest, "/95.jpg"},
        {"not found", Utils::downloadPNGImageSizeWithRequest, "/images/none.png"},
        {"no answer", Utils::downloadPNGImageSizeWithRequest, "/drop.png"},
    };
    for (const auto& c : cases) {
        platform::HttpRequest request = requestFor(c.path);
        EXPECT_EQ(c.probe(request), (Size{0, 0})) << c.what;
    }
}

// The whole file is fetched and decoded, with no Range header. Non-image content, a 404, a file
// URL and a malformed URL all give {0, 0}.
TEST_F(UtilsImageProbes, DownloadImageSizeDecodesTheWholeFile) {
    server().handle("/page.html", [](const maker::RecordedRequest&) { return maker::Reply::html("<html></html>"); });
    const struct {
        std::string url;
        Size expected;
    } cases[] = {
        {url("/images/picture.png"), {300, 200}}, {url("/images/photo.jpg"), {300, 200}}, {url("/page.html"), {0, 0}},
        {url("/images/none.png"), {0, 0}},        {"file:///etc/passwd", {0, 0}},         {"not a url", {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::downloadImageSizeWithURL(c.url), c.expected) << c.url;
    EXPECT_TRUE(server().requestsTo("/images/picture.png").at(0).header("Range") == std::nullopt);
}

// Adds a temporary directory of its own to each test.
class UtilsPictures : public UtilsImageProbes {
protected:
    vorntest::TempDir dir{"vorn-pictures"};
};

// The output is always PNG, even from a JPEG, and the file mode is 0600. The name argument is
// ignored when a path is given, and nothing besides the named file is left in the directory.
TEST_F(UtilsPictures, SaveWritesPngDataToTheGivenPath) {
    const struct {
        const char* what;
        platform::ImagePtr image;
        Size size;
        int r, g, b;
    } cases[] = {
        {"PNG", sample("/images/picture.png"), {300, 200}, 255, 0, 0},
        {"JPEG, saved as PNG", sample("/images/photo.jpg"), {300, 200}, 200, 40, 40},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / "saved.png";
        Utils::savePicturefromimage(c.image, file.string(), "../ignored-when-a-path-is-given");
        const std::string bytes = vorntest::readFile(file);
        EXPECT_TRUE(bytes.starts_with("\x89PNG")) << c.what;
        EXPECT_EQ(vorntest::fileMode(file), 0600) << c.what;
        const auto loaded = Utils::getImagefrompath(file.string());
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(loaded->size(), c.size) << c.what;
        expectColour(platform::pixelColor(*loaded, 150, 100), c.r, c.g, c.b, c.what);
    }
    EXPECT_EQ(vorntest::listDir(dir.path()), std::vector<std::string>{"saved.png"});
}

// Without a path, the image is saved by name into the resource directory. Only plain file names
// are accepted: empty names, dot names and any name containing a separator write nothing, and
// nothing escapes into the parent.
TEST_F(UtilsPictures, SaveWithoutAPathWritesTheNamedFileIntoTheBundleOnly) {
    // A bundle of the test's own, so that nothing is written into the repository's resources.
    vorntest::TempDir bundle{"vorn-bundle"};
    // The resource directory is changed between terminate and launch, so the app restarts with the
    // new one.
    launch().terminate();
    launch().platform().options().resourceDir = bundle.path();
    launch().launch();
    const auto image = sample("/images/picture.png");
    const struct {
        const char* name;
        bool saved;
    } cases[] = {{"saved.png", true}, {"二维码.png", true},     {"..", false},        {".", false},
                 {"", false},         {"../escape.png", false}, {"sub/x.png", false}, {"/tmp/x.png", false}};
    for (const auto& c : cases) {
        Utils::savePicturefromimage(image, std::nullopt, c.name);
        if (c.saved) {
            EXPECT_EQ(vorntest::readFile(bundle.path() / c.name).substr(0, 4), "\x89PNG") << c.name;
        }
    }
    EXPECT_EQ(vorntest::listDir(bundle.path()), (std::vector<std::string>{"saved.png", "二维码.png"}));
    EXPECT_FALSE(std::filesystem::exists(bundle.path().parent_path() / "escape.png"));
}

// Nothing is written for a null image, an image without pixels, a missing directory, a URL that
// answers 404, or a GIF URL.
TEST_F(UtilsPictures, NothingIsWrittenWithoutAnImageOrADirectory) {
    Utils::savePicturefromimage(nullptr, (dir.path() / "none.png").string(), "x");
    Utils::savePicturefromimage(std::make_shared<platform::Image>("no pixels", Size{10, 10}),
                                (dir.path() / "none.png").string(), "x");
    Utils::savePicturefromimage(sample("/images/picture.png"), (dir.path() / "missing" / "x.png").string(), "x");
    Utils::savePicturefromurl(url("/images/none.png"), (dir.path() / "404.png").string(), "x");
    Utils::savePicturefromurl(url("/images/picture.gif"), (dir.path() / "gif.png").string(), "x");
    EXPECT_TRUE(vorntest::listDir(dir.path()).empty());
}

// The JPEG is downloaded, then saved as PNG at the given path; reading it back gives the full 300
// × 200.
TEST_F(UtilsPictures, SaveFromUrlDownloadsAndSaves) {
    const auto file = dir.path() / "photo.png";
    Utils::savePicturefromurl(url("/images/photo.jpg"), file.string(), "x");
    const auto loaded = Utils::getImagefrompath(file.string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), (Size{300, 200}));
    expectColour(platform::pixelColor(*loaded, 10, 10), 200, 40, 40, "saved photo");
}

// A missing file, a non-image file, a directory and an empty path all give nullptr.
TEST_F(UtilsPictures, LoadingGivesNoneForWhatIsNoImage) {
    vorntest::writeFile(dir.path() / "text.png", "not an image");
    for (const std::string& path : {(dir.path() / "missing.png").string(), (dir.path() / "text.png").string(),
                                    dir.path().string(), std::string()})
        EXPECT_EQ(Utils::getImagefrompath(path), nullptr) << path;
}

}  // namespace
