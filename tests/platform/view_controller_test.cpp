// View controllers: lazy view loading, presenting and dismissing, and alert controllers shown as
// views in the window.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/alert_controller.h"
#include "platform/views/text_field.h"
#include "platform/views/view_controller.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using namespace platform;

namespace {

// Tests ViewController's lazy view and its presentation on a vorntest::TestWindow stage, whose
// root controller presents and whose runLoop must be drained before completion callbacks run.
// Recording subclasses ViewController and logs each lifecycle callback in order, so a test can
// compare the whole sequence that presenting and dismissing produce. The AlertController tests
// build alerts with titled actions and text fields and present them from the root. They then
// inspect and answer the alerts through the vorntest alert helpers, checking the button layout,
// which handler runs and when it runs.
struct Recording : ViewController {
    // Names of the lifecycle callbacks, in the order they ran.
    std::vector<std::string> calls;
    // The view as seen from inside viewDidLoad, compared later with what view() returns from
    // outside.
    View* seenInViewDidLoad = nullptr;
    void viewDidLoad() override {
        calls.push_back("viewDidLoad");
        seenInViewDidLoad = view().get();  // reading it again must not load a second view
    }
    void viewWillAppear(bool) override { calls.push_back("viewWillAppear"); }
    void viewDidAppear(bool) override { calls.push_back("viewDidAppear"); }
    void viewWillDisappear(bool) override { calls.push_back("viewWillDisappear"); }
    void viewDidDisappear(bool) override { calls.push_back("viewDidDisappear"); }
};

TEST(ViewController, TheViewLoadsOnFirstAccessAndViewDidLoadRunsOnce) {
    vorntest::TestWindow stage;
    auto controller = std::make_shared<Recording>();
    // Constructing the controller does not load its view.
    EXPECT_FALSE(controller->isViewLoaded());
    View* first = controller->view().get();
    View* second = controller->view().get();
    EXPECT_EQ(first, second);
    EXPECT_EQ(controller->seenInViewDidLoad, first);
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"viewDidLoad"}));
    // A loaded view fills the main screen's bounds.
    EXPECT_EQ(first->frame(), stage.context().mainScreen().bounds());
}

TEST(ViewController, PresentingShowsTheViewOnTopUntilDismissed) {
    vorntest::TestWindow stage;
    auto sheet = std::make_shared<Recording>();
    bool presented = false, dismissed = false;
    // The second argument asks for animation, and the completion is queued rather than run at
    // once.
    ASSERT_TRUE(stage.root().presentViewController(sheet, true, [&] { presented = true; }));
    EXPECT_EQ(stage.root().presentedViewController(), sheet.get());
    EXPECT_EQ(sheet->presentingViewController(), &stage.root());
    // The presented view is the window's last subview, which is the front of its z-order.
    EXPECT_EQ(stage.window().subviews().back(), sheet->view());
    EXPECT_TRUE(sheet->view()->isVisible());
    EXPECT_FALSE(presented) << "completions come from the main loop";
    stage.runLoop().drain();
    EXPECT_TRUE(presented);

    sheet->dismissViewController(true, [&] { dismissed = true; });  // the presented one dismisses itself
    stage.runLoop().drain();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(stage.root().presentedViewController(), nullptr);
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    // One viewDidLoad, then one will/did pair for appearing and one for disappearing.
    EXPECT_EQ(sheet->calls, (std::vector<std::string>{"viewDidLoad", "viewWillAppear", "viewDidAppear",
                                                      "viewWillDisappear", "viewDidDisappear"}));
}

TEST(ViewController, PresentingIsRefusedWhileAnotherIsPresentedOrOutsideAWindow) {
    vorntest::TestWindow stage;
    auto first = std::make_shared<ViewController>(), second = std::make_shared<ViewController>();
    bool completed = false;
    ASSERT_TRUE(stage.root().presentViewController(first, false));
    // A refused presentation returns false and never runs its completion, as the drain below
    // confirms.
    EXPECT_FALSE(stage.root().presentViewController(second, false, [&] { completed = true; }));
    EXPECT_FALSE(std::make_shared<ViewController>()->presentViewController(second, false))
        << "its view is in no window";
    EXPECT_FALSE(second->presentViewController(first, false)) << "already presented";
    stage.runLoop().drain();
    EXPECT_FALSE(completed);
    // The refusals leave second with no presenting controller, so it can still be presented below.
    EXPECT_EQ(second->presentingViewController(), nullptr);
    // A presented controller may present in turn; dismissing the lower one takes both away.
    ASSERT_TRUE(first->presentViewController(second, false));
    stage.root().dismissViewController(false);
    // With animation off, both views leave the window without a drain of the run loop.
    EXPECT_EQ(second->view()->superview(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST(AlertController, ShowsItsTextsAndRunsTheTappedActionAfterDismissing) {
    vorntest::TestWindow stage;
    auto alert = AlertController::make("提示", "message");
    std::vector<std::string> ran;
    // Starts at the root, so the check below fails if the handler never runs.
    ViewController* presentedWhenRun = &stage.root();
    // The handler receives the tapped action, so the title it records is that button's own.
    alert->addAction(AlertAction::make("取消", AlertActionStyle::Cancel, [&](AlertAction& a) {
        ran.push_back(a.title());
        presentedWhenRun = stage.root().presentedViewController();
    }));
    alert->addAction(
        AlertAction::make("确认", AlertActionStyle::Default, [&](AlertAction& a) { ran.push_back(a.title()); }));
    ASSERT_TRUE(stage.root().presentViewController(alert, true));

    EXPECT_EQ(vorntest::topAlertTitle(), "提示");
    EXPECT_EQ(vorntest::topAlertMessage(), "message");
    // The buttons keep the order in which the actions were added.
    EXPECT_EQ(vorntest::topAlertButtons(), (std::vector<std::string>{"取消", "确认"}));
    // Two actions stand side by side, the cancel action on the left.
    auto* panel = vorntest::topAlert();
    EXPECT_LT(panel->buttons()[0]->frame().x(), panel->buttons()[1]->frame().x());

    EXPECT_FALSE(vorntest::tapButton("确认", stage.root().view().get())) << "the alert covers the root view";
    // answerAlert taps a button by its title, and its result is checked before the handler's
    // effects.
    ASSERT_TRUE(vorntest::answerAlert("取消"));
    EXPECT_EQ(ran, (std::vector<std::string>{"取消"}));
    EXPECT_EQ(presentedWhenRun, nullptr) << "the alert was gone when the handler ran";
    EXPECT_EQ(vorntest::topAlert(), nullptr);
}

TEST(AlertController, TextFieldsAndTheColumnOfThreeOrMoreActions) {
    vorntest::TestWindow stage;
    // An empty message is accepted.
    auto alert = AlertController::make("prompt?", "");
    // The configuration callback runs on the new field and gives it its starting text.
    alert->addTextField([](TextField& field) { field.setText("default"); });
    std::string answer;
    alert->addAction(AlertAction::make("完成", AlertActionStyle::Default,
                                       [&](AlertAction&) { answer = alert->textFields()[0]->text(); }));
    alert->addAction(AlertAction::make("cancel", AlertActionStyle::Cancel));
    alert->addAction(AlertAction::make("delete", AlertActionStyle::Destructive));
    alert->addAction(AlertAction::make("second cancel", AlertActionStyle::Cancel));  // refused
    ASSERT_TRUE(stage.root().presentViewController(alert, false));

    // The second Cancel action is absent, and the rest keep insertion order.
    EXPECT_EQ(vorntest::topAlertButtons(), (std::vector<std::string>{"完成", "cancel", "delete"}));
    auto* panel = vorntest::topAlert();
    // With three or more actions the buttons stack in a column, and a larger y means cancel sits
    // below delete even though it was added first.
    EXPECT_GT(panel->buttons()[1]->frame().y(), panel->buttons()[2]->frame().y()) << "cancel goes last";
    auto& field = *alert->textFields()[0];
    // typeInto appends to the existing text, which gives default! in the handler.
    ASSERT_TRUE(vorntest::typeInto(field, "!"));
    ASSERT_TRUE(vorntest::answerAlert("完成"));
    EXPECT_EQ(answer, "default!");
    EXPECT_EQ(stage.window().firstResponder(), nullptr) << "the field left with the alert";
}

}  // namespace
