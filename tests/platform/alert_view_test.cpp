// The older alert view: button numbering, the delegate, and showing over the key window.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/alert_view.h"
#include "platform/views/button.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using namespace platform;

namespace {

// Records each delegate call in order. The did-dismiss entry notes whether the alert still counts
// as shown, which checks that it has left the screen first.
struct Answers : AlertViewDelegate {
    std::vector<std::string> calls;
    void alertViewClickedButtonAtIndex(AlertView&, long index) override {
        calls.push_back("clicked " + std::to_string(index));
    }
    void alertViewWillDismiss(AlertView&, long index) override {
        calls.push_back("will dismiss " + std::to_string(index));
    }
    void alertViewDidDismiss(AlertView& alert, long index) override {
        calls.push_back("did dismiss " + std::to_string(index) + (alert.isShown() ? " shown" : " gone"));
    }
};

// The cancel title takes index 0 and the other titles follow from 1, and an index past the last
// gives an empty title. A tap yields clicked, will dismiss and did dismiss, after which no alert
// remains.
TEST(AlertView, TheCancelButtonIsIndexZeroAndTheOthersFollow) {
    vorntest::TestWindow stage;
    Answers answers;
    auto alert = AlertView::make("提示", "text", &answers, "取消", {"确定"});
    EXPECT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "");
    EXPECT_FALSE(alert->isShown());
    alert->show();
    EXPECT_TRUE(alert->isVisible());

    ASSERT_TRUE(vorntest::answerAlert("确定"));
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"clicked 1", "will dismiss 1", "did dismiss 1 gone"}));
    EXPECT_EQ(vorntest::topAlert(), nullptr);
}

// With no cancel button its index is -1 and the others start at 0, so "three" is index 2.
TEST(AlertView, WithoutACancelButtonTheOthersCountFromZero) {
    vorntest::TestWindow stage;
    Answers answers;
    auto alert = AlertView::make(std::nullopt, "only others", &answers, std::nullopt, {"one", "two", "three"});
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    alert->show();
    ASSERT_TRUE(vorntest::answerAlert("three"));
    EXPECT_EQ(answers.calls.front(), "clicked 2");
}

// Both alerts use the title "ok", so the tap must land on the newer one; the older gets nothing
// and is on top again.
TEST(AlertView, ANewerAlertLiesOnTopAndTakesTheTaps) {
    vorntest::TestWindow stage;
    Answers first, second;
    AlertView::make("first", std::nullopt, &first, "ok")->show();
    AlertView::make("second", std::nullopt, &second, "ok")->show();
    EXPECT_EQ(vorntest::topAlertTitle(), "second");
    ASSERT_TRUE(vorntest::answerAlert("ok"));
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(vorntest::topAlertTitle(), "first");
}

// Dismissing in code with index 0 skips the clicked call but still sends both dismiss calls.
TEST(AlertView, DismissingInCodeTellsTheDelegateWithoutAClick) {
    vorntest::TestWindow stage;
    Answers answers;
    auto alert = AlertView::make("t", "m", &answers, "c");
    alert->show();
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"will dismiss 0", "did dismiss 0 gone"}));
}

}  // namespace
