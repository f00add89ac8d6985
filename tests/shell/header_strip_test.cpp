// The strip above the web view (and the header bar that nothing shows): 20 points for the status
// bar from system 7.0 on, by numeric comparison of the version text.
#include <gtest/gtest.h>

#include <string>

#include "platform/launch/launch_context.h"
#include "support/client_launch.h"

namespace {

// Each case starts a fresh client on a 320 by 568 screen. "10.0" and "8.4.1" are expected to give
// 20, like "7.0". As text "10.0" would sort before "7.0", so only a comparison by number gives
// these results.
TEST(HeaderStrip, HeightAndWebViewFrameFollowTheSystemVersion) {
    struct Case {
        const char* version;
        double strip;
    };
    for (const Case& c : {Case{"6.1", 0}, Case{"7.0", 20}, Case{"10.0", 20}, Case{"8.4.1", 20}}) {
        vorntest::ClientLaunch client;
        client.context().device().systemVersion = c.version;
        client.context().mainScreen().setSize({320, 568});
        client.start();
        tarnuVc& tarnu = client.tarnu();
        // The strip spans the full screen width at the top. Its colour does not depend on the
        // version.
        EXPECT_EQ(tarnu.headerView->frame(), platform::Rect(0, 0, 320, c.strip)) << c.version;
        EXPECT_EQ(tarnu.headerView->backgroundColor(), platform::Color::rgb255(24, 20, 24)) << c.version;
        // The web view fills what the strip leaves: at 7.0 it starts at y 20 and is 568 − 20 = 548
        // tall, and at 6.1 it covers the whole screen.
        EXPECT_EQ(tarnu.gameWebView->frame(), platform::Rect(0, c.strip, 320, 568 - c.strip)) << c.version;
    }
}

TEST(HeaderBar, RowSitsBelowTheStripAndButtonsDriveTheWebView) {
    // The row's y is the strip height plus 8: 0 + 8 = 8 on 6.1, and 20 + 8 = 28 on 7.0.
    for (const auto& [version, row] : {std::pair{"6.1", 8.0}, std::pair{"7.0", 28.0}}) {
        vorntest::ClientLaunch client;
        client.context().device().systemVersion = version;
        client.start();
        tarnuVc& tarnu = client.tarnu();
        // The header bar's buttons and title are laid out by this call, which the test makes
        // itself after start().
        tarnu.loadHeardSubView();
        const double width = client.context().mainScreen().bounds().width();
        EXPECT_EQ(tarnu.btnBack->frame(), platform::Rect(10, row, 28, 28)) << version;
        // Buttons are 28 square and placed from the screen's width: share at width − 38, and
        // refresh a further 38 to the left at width − 76. The title fills the span between x 76
        // and width − 76, hence width − 152.
        EXPECT_EQ(tarnu.btnShare->frame(), platform::Rect(width - 38, row, 28, 28)) << version;
        EXPECT_EQ(tarnu.btnRefresh->frame(), platform::Rect(width - 76, row, 28, 28)) << version;
        EXPECT_EQ(tarnu.labelTitle->frame(), platform::Rect(76, row, width - 152, 28)) << version;
        EXPECT_EQ(tarnu.labelTitle->text(), "沃恩网 - 铁壁小将");
        EXPECT_TRUE(tarnu.btnBack->hidden());

        // Each tap must reach the page once: refresh counts one reload and back one goBack, even
        // though back is hidden.
        tarnu.btnRefresh->sendActions(platform::ControlEvent::TouchUpInside);
        tarnu.btnBack->sendActions(platform::ControlEvent::TouchUpInside);
        EXPECT_EQ(client.page().reloadCount(), 1);
        EXPECT_EQ(client.page().goBackCount(), 1);
    }
}

}  // namespace
