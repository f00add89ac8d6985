// The start screen's login-way buttons, the other-ways panel, the dispatch by tag and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "panel_stage.h"
#include "platform/launch/launch_context.h"
#include "platform/views/button.h"
#include "support/view_queries.h"

using paneltest::PanelStage;
using platform::Rect;

namespace {

// The tags of the view's direct subviews, in subview order.
std::vector<long> buttonTags(const platform::View& view) {
    std::vector<long> tags;
    for (const auto& subview : view.subviews()) tags.push_back(subview->tag());
    return tags;
}

// Expected frames are computed from screen fractions, so they are compared to within 1e-6 rather
// than exactly.
void expectNear(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

TEST(LoginStartScreen, LoginButtonsSplitTheWidthEvenly) {
    struct Case {
        bool weChat;
        std::vector<long> tags;
    };
    // With WeChat, button 102 comes before QQ's 103; the other-ways button 101 is last either way.
    for (const Case& c : {Case{false, {103, 101}}, Case{true, {102, 103, 101}}}) {
        SCOPED_TRACE(c.weChat ? "WeChat installed" : "no WeChat");
        PanelStage stage({.weChatInstalled = c.weChat});
        const Rect screen = stage.context().mainScreen().bounds();
        const double sw = screen.width(), sh = screen.height();
        platform::ImageView& start = *stage.tarnu().loginMainView;
        ASSERT_TRUE(start.isVisible());
        ASSERT_TRUE(start.image());
        EXPECT_EQ(start.frame(), stage.tarnu().view()->bounds());
        EXPECT_EQ(buttonTags(start), c.tags);

        // Sizes are fractions of a 1080 x 1920 layout, and gap splits the leftover width into n +
        // 1 equal parts. On a 375-wide screen: w ≈ 121.5278, and with two buttons gap ≈ 43.9815,
        // putting QQ at 2 × gap + w ≈ 209.4907.
        const double w = sw * 350 / 1080, h = sh * 150 / 1920, y = sh * 1498 / 1920;
        const double n = c.weChat ? 2 : 1;
        const double gap = (sw - n * w) / (n + 1);
        expectNear(start.viewWithTag(103)->frame(), Rect(c.weChat ? 2 * gap + w : (sw - w) / 2, y, w, h));
        if (c.weChat) expectNear(start.viewWithTag(102)->frame(), Rect(gap, y, w, h));
        expectNear(start.viewWithTag(101)->frame(),
                   Rect(sw * 823 / 1080, sh * 1713 / 1920, sw * 251 / 1080, sh * 70 / 1920));
        auto* qq = dynamic_cast<platform::Button*>(start.viewWithTag(103));
        ASSERT_TRUE(qq && qq->image());
        EXPECT_EQ(qq->image()->name(), "logiMain_qqBtn");
    }
}

TEST(LoginStartScreen, ButtonsArePutBackOnlyWhenGone) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    const std::size_t count = tarnu.loginMainView->subviews().size();
    // Loading while the buttons are present adds nothing; hiding removes them all, and loading
    // again restores the same count.
    tarnu.load_loginMainSubViews();
    EXPECT_EQ(tarnu.loginMainView->subviews().size(), count);
    tarnu.hidden_loginMainSubViews();
    EXPECT_TRUE(tarnu.loginMainView->subviews().empty());
    tarnu.load_loginMainSubViews();
    EXPECT_EQ(tarnu.loginMainView->subviews().size(), count);
}

TEST(LoginStartScreen, OtherWaysPanelComesUpAndGoesBack) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    ASSERT_TRUE(vorntest::tapTag(101));

    EXPECT_TRUE(tarnu.loginMainView->isVisible());  // its background stays
    EXPECT_TRUE(tarnu.loginMainView->subviews().empty());
    platform::View& panel = *tarnu.otherLoginMainView;
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.frame(), tarnu.vnLoginView->frame());
    EXPECT_EQ(panel.backgroundColor(), platform::Color::white());
    EXPECT_DOUBLE_EQ(panel.alpha(), 0.9);
    EXPECT_DOUBLE_EQ(panel.cornerRadius(), 10);
    EXPECT_EQ(panel.borderColor(), platform::Color::rgb255(206, 207, 206));
    // Buttons 104 to 106 stand 71.8934 apart, each 61.8934 tall with a 10-point gap between them.
    const double top[] = {74.9597, 146.8531, 218.7465};
    for (long tag : {104, 105, 106}) {
        platform::View* button = panel.viewWithTag(tag);
        ASSERT_TRUE(button) << tag;
        EXPECT_EQ(button->frame(), Rect(35.9325, top[tag - 104], 244.1349, 61.8934));
    }

    platform::Button* back = paneltest::backButton(panel);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame(), Rect(10, 10, 24, 24));
    ASSERT_TRUE(vorntest::tap(*back));
    EXPECT_FALSE(panel.isVisible());
    // Back restores the start buttons, two of them here since this stage has no WeChat.
    EXPECT_EQ(tarnu.loginMainView->subviews().size(), 2u);
}

// 105 and 106 lead to the account panel, whose back button returns to the other-ways panel.
TEST(LoginStartScreen, PhoneAndAccountButtonsOpenTheAccountPanel) {
    for (long tag : {105, 106}) {
        SCOPED_TRACE(tag);
        PanelStage stage;
        tarnuVc& tarnu = stage.tarnu();
        ASSERT_TRUE(vorntest::tapTag(101));
        ASSERT_TRUE(vorntest::tapTag(tag));
        EXPECT_FALSE(tarnu.otherLoginMainView->isVisible());
        ASSERT_TRUE(tarnu.vnLoginView->isVisible());
        // The login field's placeholder on screen shows that the account panel is up.
        EXPECT_TRUE(vorntest::isTextVisible("用户名/手机"));

        ASSERT_TRUE(vorntest::tap(*paneltest::backButton(*tarnu.vnLoginView)));
        EXPECT_FALSE(tarnu.vnLoginView->isVisible());
        EXPECT_TRUE(tarnu.otherLoginMainView->isVisible());
    }
}

TEST(LoginStartScreen, SocialAndGuestButtonsStartTheirLogins) {
    PanelStage stage({.weChatInstalled = true});
    platform::LaunchContext& launch = stage.context();
    launch.weChat().registerApp("wxpanels", "panels");
    launch.qq().setAppInstalled(true);
    ASSERT_TRUE(vorntest::tapTag(102));
    // Each social button sends exactly one request to its platform client.
    EXPECT_EQ(launch.weChat().sentRequests().size(), 1u);
    ASSERT_TRUE(vorntest::tapTag(103));
    EXPECT_EQ(launch.qq().authorizeRequests().size(), 1u);
    // Starting a login leaves the screen as it was.
    EXPECT_EQ(stage.tarnu().loginMainView->subviews().size(), 3u);

    // With the network flag down, the guest login (tag 104) shows the no-network bar once its
    // request starts.
    Config::Instance().setIsNetworkRunning(false);
    ASSERT_TRUE(vorntest::tapTag(101));
    ASSERT_TRUE(vorntest::tapTag(104));
    stage.drain();
    EXPECT_TRUE(vorntest::isTextVisible("错误 网络无连接"));  // the guest request's network test ran
    // The other-ways panel stays up while the guest request fails.
    EXPECT_TRUE(stage.tarnu().otherLoginMainView->isVisible());
}

TEST(LoginStartScreen, UnknownTagsAndBackOfOtherViewsDoNothing) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    tarnu.historyflag = true;
    platform::Button stray;
    // Tag 110 matches none of the login ways.
    stray.setTag(110);
    tarnu.select_logintype(stray);
    // select_logintype clears historyflag even for a tag it does not handle.
    EXPECT_FALSE(tarnu.historyflag);
    // A right-button click from an unknown button and a back from a button outside any panel leave
    // the visible panels unchanged.
    tarnu.right_btn_click(stray);
    tarnu.back(stray);  // in no panel
    EXPECT_TRUE(tarnu.loginMainView->isVisible());
    EXPECT_FALSE(tarnu.vnLoginView->isVisible());
}

}  // namespace
