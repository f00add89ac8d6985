// Utils' alerts, toasts, HUDs and notification bars, on the virtual clock.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/hud_shortcuts.h"
#include "core/utils.h"
#include "platform/views/activity_indicator.h"
#include "platform/views/alert_view.h"
#include "platform/views/hud.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "platform/views/notification_bar.h"
#include "platform/views/text_measure.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using namespace platform;

namespace {

// Expected frames are derived from these values: a toast's x is (W − box width) / 2, and a bottom
// notification bar must end at maxY == H.
constexpr double W = 375, H = 667;  // the main screen's default bounds

// The toasts now in the key window: white boxes holding one label.
std::vector<View*> toasts(Window& window) {
    // A toast is found by its shape rather than by its type: a window subview with exactly one
    // child, that child a Label, and a border width of 1. The order follows window.subviews(), so
    // the toast shown first comes first; the fade test relies on this.
    std::vector<View*> found;
    for (const auto& view : window.subviews())
        if (view->subviews().size() == 1 && dynamic_cast<Label*>(view->subviews()[0].get()) && view->borderWidth() == 1)
            found.push_back(view.get());
    return found;
}

// Every expected toast frame in these tests is derived from this measurement of the regular
// 14-point system font, bounded 207 wide. The box adds 40 across, so it can be at most 207 + 40 =
// 247 wide.
Size measured(const std::string& message) { return measureText(message, Font::systemFont(14), {207, 999}); }

// Each case changes only the expected y, while x and size are the same for every type. Types 0, 3
// and -1 all sit at y 40. Type 1 is centred vertically: with a text 17 high, y = (667 − 17 − 10) /
// 2 = 320. Type 2 puts y at H − m.height − 30, so the box, which is m.height + 10 high, ends 20
// above the bottom of the screen.
TEST(UtilsToast, StandsWhereItsTypeSaysCentredAcrossTheScreen) {
    const std::string message = "上一个订单正在处理";
    const Size m = measured(message);
    struct Case {
        int type;
        double y;
    } cases[] = {{0, 40}, {3, 40}, {-1, 40}, {1, (H - m.height - 10) / 2}, {2, H - m.height - 30}};
    for (const Case& c : cases) {
        // Each case gets a fresh TestWindow, so toasts() never counts a toast left over from the
        // previous case.
        vorntest::TestWindow stage;
        Utils::showMessage(message, 2, c.type);
        auto boxes = toasts(stage.window());
        ASSERT_EQ(boxes.size(), 1u) << "type " << c.type;
        // The box is the text size padded by 40 across and 10 down. For example, a text 100 × 17
        // gives a box 140 × 27 at x (375 − 140) / 2 = 117.5.
        EXPECT_EQ(boxes[0]->frame(), Rect((W - m.width - 40) / 2, c.y, m.width + 40, m.height + 10))
            << "type " << c.type;
    }
}

TEST(UtilsToast, HasTheBoxAndTextOfTheToast) {
    vorntest::TestWindow stage;
    const std::string message = "上一个订单正在处理";
    Utils::showMessage(message, 2, 1);
    View& box = *toasts(stage.window()).at(0);
    const Size m = measured(message);
    EXPECT_EQ(box.backgroundColor(), Color::white());
    EXPECT_EQ(box.cornerRadius(), 5);
    EXPECT_TRUE(box.clipsToBounds());
    EXPECT_EQ(box.borderColor(), Color::rgb255(129, 129, 129));
    auto& label = dynamic_cast<Label&>(*box.subviews()[0]);
    EXPECT_EQ(label.text(), message);
    // The label sits 10 in and 5 down and is m.width + 20 wide. In a box m.width + 40 wide and
    // m.height + 10 high, that leaves 10 on each side and 5 above and below.
    EXPECT_EQ(label.frame(), Rect(10, 5, m.width + 20, m.height));
    EXPECT_EQ(label.textColor(), Color::rgb255(102, 102, 103));
    EXPECT_EQ(label.font(), Font::boldSystemFont(14));
    EXPECT_EQ(label.textAlignment(), TextAlignment::Center);
    EXPECT_EQ(label.numberOfLines(), 0);
    EXPECT_EQ(label.backgroundColor(), Color::clear());
    EXPECT_TRUE(vorntest::isTextVisible(message));
}

TEST(UtilsToast, ALongMessageWrapsSoTheBoxIsNeverWiderThan247) {
    vorntest::TestWindow stage;
    const std::string message =
        "The order server did not answer in time, so the purchase will be reported again when you next open the game.";
    Utils::showMessage(message, 2, 1);
    View& box = *toasts(stage.window()).at(0);
    const Size m = measured(message);
    // This guards the test itself: if the message fitted on one line, the width check below would
    // pass without any wrapping.
    EXPECT_GT(m.height, Font::systemFont(14).lineHeight()) << "more than one line";
    EXPECT_LE(box.frame().width(), 247);
    EXPECT_DOUBLE_EQ(box.frame().height(), m.height + 10);
}

// The fade is linear over the given duration, and a toast leaves the window when its duration
// ends. Trace: the first toast starts at t 0 and the second at t 1. At t 2 the first is gone and
// the second has 1 second left. At t 3 both are gone.
TEST(UtilsToast, FadesOverItsDurationThenLeavesTheWindow) {
    vorntest::TestWindow stage;
    Utils::showMessage("first", 2, 0);
    stage.runLoop().advance(1);
    Utils::showMessage("second", 2, 0);  // same type: the two overlap and fade on their own
    auto boxes = toasts(stage.window());
    ASSERT_EQ(boxes.size(), 2u);
    // Toasts of the same type share a y. A new one neither stacks below an earlier one nor
    // replaces it.
    EXPECT_EQ(boxes[0]->frame().y(), boxes[1]->frame().y());
    EXPECT_DOUBLE_EQ(boxes[0]->presentationAlpha(), 0.5);
    EXPECT_DOUBLE_EQ(boxes[1]->presentationAlpha(), 1.0);

    stage.runLoop().advance(1);
    EXPECT_FALSE(vorntest::isTextVisible("first"));
    EXPECT_TRUE(vorntest::isTextVisible("second"));
    EXPECT_EQ(toasts(stage.window()).size(), 1u);
    stage.runLoop().advance(1);
    EXPECT_TRUE(toasts(stage.window()).empty());
}

// With a duration of 0 the text is already invisible when showMessage returns. One turn of the run
// loop with no time passing removes the box.
TEST(UtilsToast, ADurationOfZeroDisappearsAtOnce) {
    vorntest::TestWindow stage;
    Utils::showMessage("gone", 0, 1);
    EXPECT_FALSE(vorntest::isTextVisible("gone"));
    stage.runLoop().advance(0);
    EXPECT_TRUE(toasts(stage.window()).empty());
}

// An absent message and an empty one behave the same: the measured text is 0 × 0, so the box is
// padding only, 40 × 10. Type 7 lands at the top y of 40, like types 0, 3 and -1.
TEST(UtilsToast, AnAbsentOrEmptyMessageGivesAnEmptyBoxOf40By10) {
    for (const std::optional<std::string>& message : {std::optional<std::string>(), std::optional<std::string>("")}) {
        vorntest::TestWindow stage;
        Utils::showMessage(message, 1, 7);
        auto boxes = toasts(stage.window());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->frame(), Rect((W - 40) / 2, 40, 40, 10));
        stage.runLoop().advance(1);
        EXPECT_TRUE(toasts(stage.window()).empty());
    }
}

// On the key-window path, an absent text, an empty text, one of only whitespace (spaces, newline,
// tab) and the literal "(null)" all count as no text. The HUD is then neither dimmed nor square
// and its label is hidden, but the activity indicator still shows.
TEST(UtilsHud, OnTheKeyWindowATextDimsAndSquaresIt) {
    struct Case {
        std::optional<std::string> text;
        bool labelled;
    } cases[] = {{std::nullopt, false}, {"", false},       {"   ", false},
                 {" \n\t", false},      {"(null)", false}, {"加载中", true}};
    for (const Case& c : cases) {
        vorntest::TestWindow stage;
        auto hud = std::make_shared<Hud>(stage.window());
        Utils::showHUD(c.text, hud);
        // `what` only labels failure messages; an absent text prints as absent.
        const std::string what = c.text ? "\"" + *c.text + "\"" : "absent";
        EXPECT_EQ(hud->superview(), &stage.window()) << what;
        EXPECT_TRUE(hud->isVisible()) << what;
        EXPECT_EQ(hud->dimBackground(), c.labelled) << what;
        EXPECT_EQ(hud->square(), c.labelled) << what;
        EXPECT_EQ(hud->label()->isVisible(), c.labelled) << what;
        EXPECT_TRUE(hud->indicator()->isVisible()) << what;
        if (c.labelled) {
            EXPECT_EQ(hud->labelText(), c.text);
        }
    }
}

// On the view path the text is used exactly as given, whitespace included, and the HUD is square
// but never dimmed. Hiding is left to the caller: after hide(true) and kFadeDuration, the text is
// gone.
TEST(UtilsHud, OnAViewTheTextIsTakenAsItIsAndNothingIsDimmed) {
    vorntest::TestWindow stage;
    auto hud = std::make_shared<Hud>(stage.rootView());
    Utils::showHUD("正在加载", stage.rootView(), hud);
    EXPECT_EQ(hud->superview(), &stage.rootView());
    EXPECT_TRUE(vorntest::isTextVisible("正在加载"));
    EXPECT_TRUE(hud->square());
    EXPECT_FALSE(hud->dimBackground());

    auto blank = std::make_shared<Hud>(stage.rootView());
    Utils::showHUD("  ", stage.rootView(), blank);
    EXPECT_EQ(blank->labelText(), "  ") << "no emptiness test on this path";

    hud->hide(true);  // the caller's business
    stage.runLoop().advance(Hud::kFadeDuration);
    EXPECT_FALSE(vorntest::isTextVisible("正在加载"));
}

// The delegate receives the index of the tapped button: 0 for the cancel title and 1 for the other
// title. An absent other title gives a single button. Once answered, the alert is no longer shown.
TEST(UtilsAlert, ShowsAtOnceWithTheCancelButtonAndAtMostOneOther) {
    struct Recorder : AlertViewDelegate {
        std::vector<long> clicked;
        void alertViewClickedButtonAtIndex(AlertView&, long index) override { clicked.push_back(index); }
    };
    vorntest::TestWindow stage;
    Recorder delegate;
    auto single = Utils::alertTitle("提示", "用户名不能为空", &delegate, "确定", std::nullopt);
    EXPECT_TRUE(single->isVisible());
    EXPECT_EQ(vorntest::topAlertButtons(), (std::vector<std::string>{"确定"}));
    ASSERT_TRUE(vorntest::answerAlert("确定"));
    EXPECT_EQ(delegate.clicked, (std::vector<long>{0}));

    auto pair = Utils::alertTitle("交易失败", std::nullopt, &delegate, "取消", "重试");
    EXPECT_EQ(vorntest::topAlertTitle(), "交易失败");
    EXPECT_EQ(vorntest::topAlertMessage(), std::nullopt);
    EXPECT_EQ(vorntest::topAlertButtons(), (std::vector<std::string>{"取消", "重试"}));
    ASSERT_TRUE(vorntest::answerAlert("重试"));
    EXPECT_EQ(delegate.clicked, (std::vector<long>{0, 1}));
    EXPECT_FALSE(pair->isShown());

    // With a null delegate the tap reaches no one, and no alert is left on top afterwards.
    Utils::alertTitle("Error", "no delegate", nullptr, "取消");
    EXPECT_TRUE(vorntest::answerAlert("取消")) << "taps go nowhere, the alert still closes";
    EXPECT_EQ(vorntest::topAlert(), nullptr);
}

// With both flags false, the bar is added as the last subview of the given view, at y 0 and
// without an activity indicator.
TEST(UtilsNotificationBar, ShowsAtOnceAtTheTopAndHidesItself26SecondsLater) {
    vorntest::TestWindow stage;
    Utils::ToastNotification("错误 网络无连接", stage.rootView(), false, false);
    auto* bar = dynamic_cast<NotificationBar*>(stage.rootView().subviews().back().get());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(vorntest::isTextVisible("错误 网络无连接"));
    EXPECT_EQ(bar->frame().y(), 0.0);
    EXPECT_FALSE(bar->showsActivity());

    // The bar is still showing 2.5 seconds in. Another 0.1 seconds plus the slide duration is
    // enough for it to have slid away, so hiding starts between 2.5 and 2.6 seconds.
    stage.runLoop().advance(2.5);
    EXPECT_TRUE(bar->isShowing());
    stage.runLoop().advance(0.1 + NotificationBar::kSlideDuration);
    EXPECT_FALSE(vorntest::isTextVisible("错误 网络无连接"));
}

// A second bar shown 1 second after the first takes exactly the same frame, drawn over the first
// rather than moved. Each bar times itself from its own start.
TEST(UtilsNotificationBar, TwoFailuresWithinTheTimeShowTwoBarsOneOverTheOther) {
    vorntest::TestWindow stage;
    Utils::ToastNotification("错误 网络无连接", stage.rootView(), false, false);
    stage.runLoop().advance(1);
    Utils::ToastNotification("错误 网络无连接", stage.rootView(), false, false);
    std::vector<NotificationBar*> bars;
    for (const auto& view : stage.rootView().subviews())
        if (auto* bar = dynamic_cast<NotificationBar*>(view.get())) bars.push_back(bar);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->frame(), bars[1]->frame());
    // At this point 2.6 seconds plus the slide duration have passed since the first bar, but only
    // 1.6 plus the slide since the second, so the second is still attached.
    stage.runLoop().advance(1.6 + NotificationBar::kSlideDuration);
    EXPECT_EQ(bars[1]->superview(), &stage.rootView()) << "the second keeps its own time";
}

// With both flags true, the bar sits on the bottom edge, ending at the screen height of 667, and
// shows an activity indicator.
TEST(UtilsNotificationBar, AtTheBottomEdgeAndWithAnIndicatorWhenAsked) {
    vorntest::TestWindow stage;
    Utils::ToastNotification("loading", stage.rootView(), true, true);
    auto* bar = dynamic_cast<NotificationBar*>(stage.rootView().subviews().back().get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame().maxY(), H);
    EXPECT_TRUE(bar->showsActivity());
    EXPECT_EQ(bar->edge(), NotificationBarEdge::Bottom);
}

// With a null view, showError uses the key window. It shows a HUD in custom-view mode whose image
// view holds the named error image, next to the text. After kIconSeconds plus the fade, the HUD is
// both invisible and removed from the window.
TEST(HudShortcuts, AnIconHudOnTheKeyWindowVanishesAfterSevenTenths) {
    vorntest::TestWindow stage;
    HudShortcuts::showError("出错了", nullptr);
    auto* hud = dynamic_cast<Hud*>(stage.window().subviews().back().get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), HudMode::CustomView);
    auto* icon = dynamic_cast<ImageView*>(hud->customView().get());
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->image(), nullptr) << "the HUD's error image is in the bundle";
    EXPECT_EQ(icon->image()->name(), "hud/error.png");
    EXPECT_TRUE(vorntest::isTextVisible("出错了"));

    stage.runLoop().advance(HudShortcuts::kIconSeconds + Hud::kFadeDuration);
    EXPECT_FALSE(vorntest::isTextVisible("出错了"));
    EXPECT_EQ(dynamic_cast<Hud*>(stage.window().subviews().back().get()), nullptr) << "removed once hidden";
}

// showMessag returns the HUD it shows, dimmed, and it does not time out: it is still visible after
// 60 seconds. Only hide(true) followed by the fade removes it from its superview.
TEST(HudShortcuts, AMessageHudStaysDimmedUntilItsCallerHidesIt) {
    vorntest::TestWindow stage;
    auto hud = HudShortcuts::showMessag("请稍候", &stage.rootView());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->dimBackground());
    stage.runLoop().advance(60);
    EXPECT_TRUE(vorntest::isTextVisible("请稍候"));
    hud->hide(true);
    stage.runLoop().advance(Hud::kFadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);
}

}  // namespace
