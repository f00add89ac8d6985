// View animations on the virtual clock, and the HUD and notification bar built on them.
#include <memory>

#include <gtest/gtest.h>

#include "platform/views/animation.h"
#include "platform/views/button.h"
#include "platform/views/hud.h"
#include "platform/views/label.h"
#include "platform/views/notification_bar.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using namespace platform;

namespace {

// Model values take the end state at once while the presentation values move linearly. Half a
// second into two, alpha going from 1 to 0 shows 0.75, and x going from 0 to 100 shows 25.
TEST(Animation, ModelValuesChangeAtOnceWhileTheScreenFollowsTheClock) {
    vorntest::TestWindow stage;
    auto box = std::make_shared<View>(Rect(0, 0, 100, 100));
    stage.rootView().addSubview(box);
    int completions = 0;
    animateViews(
        2.0,
        [&] {
            box->setAlpha(0);
            box->setFrame(Rect(100, 0, 100, 100));
        },
        [&](bool finished) { completions += finished ? 1 : 100; });

    EXPECT_EQ(box->alpha(), 0.0);
    EXPECT_EQ(box->frame().x(), 100.0);
    EXPECT_DOUBLE_EQ(box->presentationAlpha(), 1.0);
    EXPECT_TRUE(box->isVisible());
    stage.runLoop().advance(0.5);
    EXPECT_DOUBLE_EQ(box->presentationAlpha(), 0.75);
    EXPECT_DOUBLE_EQ(box->presentationFrame().x(), 25.0);
    EXPECT_EQ(completions, 0);
    stage.runLoop().advance(1.5);
    EXPECT_EQ(completions, 1);
    // With alpha at 0, the box counts as not visible once the animation has ended.
    EXPECT_FALSE(box->isVisible());
}

// A zero duration sets the presentation value within the call, but the completion waits for the
// main loop; advance(0) runs it without moving the clock.
TEST(Animation, AZeroDurationChangesAtOnceAndCompletesOnTheMainLoop) {
    vorntest::TestWindow stage;
    auto box = std::make_shared<View>();
    bool done = false;
    animateViews(
        0, [&] { box->setAlpha(0); }, [&](bool) { done = true; });
    EXPECT_EQ(box->presentationAlpha(), 0.0);
    EXPECT_FALSE(done) << "never inside the call";
    stage.runLoop().advance(0);
    EXPECT_TRUE(done);
}

TEST(Hud, ShowsFadesAndLeavesItsViewOnlyWhenToldTo) {
    vorntest::TestWindow stage;
    auto kept = std::make_shared<Hud>(stage.rootView());
    auto removed = std::make_shared<Hud>(stage.rootView());
    removed->setRemoveFromSuperViewOnHide(true);
    // Both HUDs are shown and hidden with animation in the same loop turn. Only the one told to
    // remove itself leaves its superview after the fade.
    for (auto& hud : {kept, removed}) {
        stage.rootView().addSubview(hud);
        EXPECT_FALSE(hud->isVisible()) << "transparent until shown";
        hud->show(true);
        EXPECT_TRUE(hud->isVisible());
        hud->hide(true);
    }
    stage.runLoop().advance(Hud::kFadeDuration);
    EXPECT_FALSE(kept->isVisible());
    EXPECT_EQ(kept->superview(), &stage.rootView());
    EXPECT_EQ(removed->superview(), nullptr);
}

// The shown HUD covers the button, so its tap fails, and setSquare makes the panel as tall as it
// is wide. hide(false, 1.0) keeps the HUD visible 0.9 seconds in and hides it at 1.0, after which
// the button takes the tap again.
TEST(Hud, CoversTheViewBelowAndLaysOutItsLabel) {
    vorntest::TestWindow stage;
    auto button = Button::make(ButtonType::Custom, Rect(100, 300, 100, 40));
    button->setTitle("登 录");
    stage.rootView().addSubview(button);
    auto hud = Hud::showHUDAddedTo(stage.rootView(), false);
    EXPECT_FALSE(vorntest::tapButton("登 录"));
    hud->setLabelText("正在加载");
    EXPECT_TRUE(vorntest::isTextVisible("正在加载"));
    hud->setSquare(true);
    EXPECT_EQ(hud->panel()->frame().width(), hud->panel()->frame().height());

    hud->hide(false, 1.0);
    stage.runLoop().advance(0.9);
    EXPECT_TRUE(hud->isVisible());
    stage.runLoop().advance(0.1);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_TRUE(vorntest::tapButton("登 录")) << "a faded HUD takes no taps";
}

// The top bar sits at y 0 and the bottom bar ends at 667, and neither blocks the button beneath.
// hideAfter(2.6) starts the slide out at 2.6 seconds. The bar leaves its superview only
// kSlideDuration later, while the bottom bar stays.
TEST(NotificationBar, SlidesInAtItsEdgeTakesNoTapsAndLeavesAfterHiding) {
    vorntest::TestWindow stage;
    auto button = Button::make(ButtonType::Custom, Rect(0, 0, 375, 60));
    button->setTitle("under the bar");
    stage.rootView().addSubview(button);
    auto top = NotificationBar::make("错误 网络无连接", false, NotificationBarEdge::Top, stage.rootView());
    auto bottom = NotificationBar::make("below", true, NotificationBarEdge::Bottom, stage.rootView());
    EXPECT_FALSE(vorntest::isTextVisible("错误 网络无连接")) << "hidden until shown";
    top->show(true);
    bottom->show(false);
    EXPECT_EQ(top->frame().y(), 0.0);
    EXPECT_EQ(bottom->frame().maxY(), 667.0);
    EXPECT_TRUE(vorntest::isTextVisible("错误 网络无连接"));
    EXPECT_TRUE(vorntest::tapButton("under the bar"));

    top->hideAfter(2.6);
    stage.runLoop().advance(2.6);
    EXPECT_EQ(top->superview(), &stage.rootView()) << "sliding out";
    stage.runLoop().advance(NotificationBar::kSlideDuration);
    EXPECT_EQ(top->superview(), nullptr);
    EXPECT_EQ(bottom->superview(), &stage.rootView());
}

}  // namespace
