// What the client's web view never does, as the phone's does not, in the real window with the
// sample game page: it saves no file the page or an advertiser's frame offers, shows no menu of
// the engine's on a right click, and lets no element of any frame take the screen.
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "client_fixture.h"
#include "download_attempts.h"
#include "x_pointer.h"

using namespace desktoptest;

namespace {

class ClientRefusals : public ClientTest {
protected:
    GtkWidget* pageWidget() { return session->webView()->widget(); }

    // Runs `script` in the page and clicks the page with the real pointer until `heard` (a script
    // run just as the page reported its load is now and then lost by the engine).
    ::testing::AssertionResult clickThePageUntil(const std::string& script, PointerButton button,
                                                 const std::function<bool()>& heard) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            runInPage(script);
            idle(0.2);
            // A spot of the page's plain background, away from its buttons.
            if (!clickWithThePointer(pageWidget(), 4, 280, button))
                return ::testing::AssertionFailure() << "the display takes no pointer input";
            if (waitFor(heard, 5)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the page never heard the click";
    }

    // A popover of the engine's over the page (its context menu is one).
    bool popoverShown() {
        for (GtkWidget* child = gtk_widget_get_first_child(pageWidget()); child;
             child = gtk_widget_get_next_sibling(child))
            if (GTK_IS_POPOVER(child) && gtk_widget_get_visible(child)) return true;
        return false;
    }
};

TEST_F(ClientRefusals, NoFileTheGamePageOrAnAdvertisersFrameOffersIsSaved) {
    const DownloadsFolderAt downloads(tempDir() / "Downloads");
    ASSERT_TRUE(downloads.inForce());
    serveDownloadPages(server());
    startLoggedIn();
    ASSERT_TRUE(waitForPagePainted());
    // A download races the look at the disk: a few rounds.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string tag = std::to_string(round);
        const auto tried = [&](bool attachment) {
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (!attachment) runInPage(tryEveryDownload("http://ads.example", tag));
                else runInPage("location.href = '" + attachmentUrl(tag) + "';");
                if (waitFor([&] { return everyDownloadWasTried(server(), tag, attachment); }, 5)) return true;
            }
            return false;
        };
        ASSERT_TRUE(tried(false));
        ASSERT_TRUE(tried(true));
        idle(1);
        EXPECT_EQ(filesOffered(tempDir()), std::vector<std::string>{});
    }
}

TEST_F(ClientRefusals, ARightClickOnThePageOpensNoMenuOfTheEngine) {
    startLoggedIn();
    ASSERT_TRUE(waitForPagePainted());
    // The page hears the click: it reached the engine.
    ASSERT_TRUE(clickThePageUntil("addEventListener('contextmenu', function () { report('contextmenu'); });",
                                  PointerButton::Secondary, [&] { return !reports("contextmenu").empty(); }));
    idle(0.5);
    EXPECT_FALSE(popoverShown());
}

// Whether the document may ask for element fullscreen, prefixed or not.
constexpr const char* kOffersFullscreen =
    "!!(document.documentElement.requestFullscreen || document.documentElement.webkitRequestFullscreen)";

// An advertiser's frame that the game page allows fullscreen, reporting whether it is offered.
std::string fullscreenFrame() {
    return std::string(
               "<!DOCTYPE html><html><body>ad<script>"
               "fetch('/server/page-report', {method: 'POST', headers: {'Content-Type': 'application/json'},"
               " body: JSON.stringify({event: 'frame offers fullscreen', value: ") +
           kOffersFullscreen + "})});</script></body></html>";
}

TEST_F(ClientRefusals, NoElementOfThePageOrOfAFrameTakesTheScreen) {
    server().handle("/ads/fullscreen.html",
                    [](const maker::RecordedRequest&) { return maker::Reply::html(fullscreenFrame()); });
    startLoggedIn();
    ASSERT_TRUE(waitForPagePainted());
    const auto reported = [&] {
        return !reports("page offers fullscreen").empty() && !reports("frame offers fullscreen").empty();
    };
    for (int attempt = 0; attempt < 3 && !reported(); ++attempt) {
        runInPage(std::string("report('page offers fullscreen', ") + kOffersFullscreen + ");" +
                  "var ad = document.createElement('iframe');"
                  "ad.allow = 'fullscreen'; ad.src = 'http://ads.example/ads/fullscreen.html';"
                  "document.body.appendChild(ad);");
        waitFor(reported, 5);
    }
    ASSERT_TRUE(reported());
    EXPECT_EQ(lastReport("page offers fullscreen"), false);
    EXPECT_EQ(lastReport("frame offers fullscreen"), false);

    // The player's tap asks for it, as a game's "full screen" button would.
    ASSERT_TRUE(clickThePageUntil(
        "addEventListener('click', function () {"
        "  var root = document.documentElement;"
        "  if (!root.requestFullscreen) return report('fullscreen', 'not offered');"
        "  root.requestFullscreen().then(function () { report('fullscreen', 'granted'); },"
        "    function () { report('fullscreen', document.fullscreenElement === null ? 'refused' : 'shown'); });"
        "});",
        PointerButton::Primary, [&] { return !reports("fullscreen").empty(); }));
    const nlohmann::json outcome = lastReport("fullscreen");
    EXPECT_TRUE(outcome == "not offered" || outcome == "refused") << outcome;
}

}  // namespace
