// Files the page wants saved never reach the disk, as with the phone's web view: neither the page's
// own nor an advertiser's frame's, whichever way they try.
#include <string>
#include <vector>

#include "download_attempts.h"
#include "web_view_fixture.h"

using namespace desktoptest;

namespace {

TEST_F(WebViewTest, NoFileThePageOrAForeignFrameOffersIsSaved) {
    const DownloadsFolderAt downloads(tempDir() / "Downloads");
    ASSERT_TRUE(downloads.inForce());
    serveDownloadPages(server());
    makeView();
    const std::string advertiser = "http://127.0.0.1:" + std::to_string(server().httpPort());
    // A download races the look at the disk: a few rounds.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string tag = std::to_string(round);
        const std::string page = "/game-" + tag + ".html";
        servePage(page, tryEveryDownload(advertiser, tag));
        view->loadRequest({pageUrl(page), {}});
        ASSERT_TRUE(waitFor([&] { return everyDownloadWasTried(server(), tag, false); }));
        view->evaluateJavaScript("location.href = '" + attachmentUrl(tag) + "';");
        ASSERT_TRUE(waitFor([&] { return everyDownloadWasTried(server(), tag, true); }));
        idle(1);
        EXPECT_EQ(filesOffered(tempDir()), std::vector<std::string>{});
    }
}

}  // namespace
