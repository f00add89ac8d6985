// The view tree: parents and z-order, visibility, coordinates, hit testing and where a tap goes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/button.h"
#include "platform/views/label.h"
#include "platform/views/tap_gesture.h"
#include "platform/views/window.h"

using namespace platform;

namespace {

// Tests View's parent links and z-order, visibility, tag search, root coordinates, hit testing and
// tap dispatch, on windows of 375 by 667 that shownWindow unhides. TapStage builds a window, a
// full-size root with a tap recogniser, a panel at (50, 100) and a button at (10, 10) inside that
// panel. Its events list records which handler each tap reached. Each hit-testing case rebuilds a
// TapStage, applies one change and checks whether the point on the button still hits the button.
std::shared_ptr<Window> shownWindow() {
    auto window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    window->setHidden(false);
    return window;
}

TEST(ViewTree, AddingMovesToFrontAndTakesTheViewFromItsOldParent) {
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    auto parent = std::make_shared<View>(), other = std::make_shared<View>();
    parent->addSubview(a);
    parent->addSubview(b);
    parent->addSubview(c);
    parent->addSubview(a);  // again: now in front
    EXPECT_EQ(parent->subviews(), (std::vector<ViewPtr>{b, c, a}));

    // Adding a view to another parent first takes it out of its old one.
    other->addSubview(b);
    EXPECT_EQ(parent->subviews(), (std::vector<ViewPtr>{c, a}));
    EXPECT_EQ(b->superview(), other.get());

    // Index 0 is the back, and bringSubviewToFront moves c to the end.
    parent->insertSubviewAt(b, 0);
    parent->bringSubviewToFront(c.get());
    EXPECT_EQ(parent->subviews(), (std::vector<ViewPtr>{b, a, c}));
    EXPECT_TRUE(other->subviews().empty());

    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(parent->subviews(), (std::vector<ViewPtr>{b, c}));
}

TEST(ViewTree, RefusesToHangAViewBelowItself) {
    auto top = std::make_shared<View>(), middle = std::make_shared<View>();
    top->addSubview(middle);
    // Both calls would form a cycle and are ignored, so middle keeps no children and top no
    // parent.
    middle->addSubview(top);
    top->addSubview(top);
    EXPECT_EQ(top->superview(), nullptr);
    EXPECT_EQ(middle->subviews().size(), 0u);
}

TEST(ViewTree, AChildOutlivingItsParentForgetsIt) {
    auto child = std::make_shared<View>();
    {
        // The parent is destroyed at the end of this scope while the child lives on.
        auto parent = std::make_shared<View>();
        parent->addSubview(child);
    }
    // The parent no longer exists, so superview has to report null.
    EXPECT_EQ(child->superview(), nullptr);
}

TEST(ViewTree, VisibleOnlyInAShownWindowWithNoHiddenOrTransparentAncestor) {
    auto window = shownWindow();
    auto panel = std::make_shared<View>(Rect(10, 10, 100, 100));
    auto label = std::make_shared<Label>(Rect(5, 5, 50, 20));
    panel->addSubview(label);
    EXPECT_FALSE(label->isVisible()) << "not in a window";
    window->addSubview(panel);
    EXPECT_TRUE(label->isVisible());

    panel->setHidden(true);
    EXPECT_FALSE(label->isVisible());
    panel->setHidden(false);
    // An alpha of 0 counts as invisible, while 0.5 still counts as visible.
    panel->setAlpha(0);
    EXPECT_FALSE(label->isVisible());
    panel->setAlpha(0.5);
    EXPECT_TRUE(label->isVisible());
    window->setHidden(true);
    EXPECT_FALSE(label->isVisible());
}

TEST(ViewTree, ViewWithTagSearchesItselfFirstThenDepthFirst) {
    auto root = std::make_shared<View>(), first = std::make_shared<View>(), deep = std::make_shared<View>(),
         second = std::make_shared<View>();
    root->addSubview(first);
    first->addSubview(deep);
    root->addSubview(second);
    deep->setTag(7);
    second->setTag(7);
    // The search is depth-first: deep, under first, is found before second, though second is
    // nearer the root.
    EXPECT_EQ(root->viewWithTag(7), deep.get());
    // The receiver checks itself before its subviews.
    EXPECT_EQ(second->viewWithTag(7), second.get());
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

TEST(ViewTree, FrameInRootAddsTheAncestorsOriginsBelowTheTop) {
    auto window = shownWindow();
    window->setFrame(Rect(100, 100, 375, 667));  // the top's own origin does not count
    auto panel = std::make_shared<View>(Rect(30, 40, 300, 300));
    auto button = std::make_shared<Button>(Rect(5, 6, 50, 20));
    window->addSubview(panel);
    panel->addSubview(button);
    // 35 = 30 + 5 and 46 = 40 + 6, the panel's origin plus the button's, without the window's own
    // 100, 100.
    EXPECT_EQ(button->frameInRoot(), Rect(35, 46, 50, 20));
    EXPECT_EQ(button->window(), window.get());
    panel->removeFromSuperview();
    EXPECT_EQ(button->window(), nullptr);
}

struct TapStage {
    // The default member initialisers create the views, and the constructor links them into one
    // tree.
    std::shared_ptr<Window> window = shownWindow();
    std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 375, 667));
    std::shared_ptr<View> panel = std::make_shared<View>(Rect(50, 100, 200, 200));
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect(10, 10, 100, 40));
    std::vector<std::string> events;

    TapStage() {
        window->addSubview(root);
        root->addSubview(panel);
        panel->addSubview(button);
        button->addTarget(
            this, "clicked", [this](Control&) { events.push_back("button"); }, ControlEvent::TouchUpInside);
        // The recogniser sits on root, above both panel and button.
        root->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
            [this](TapGestureRecognizer&) { events.push_back("root recogniser"); }));
    }
};

TEST(ViewTree, ATapOnAButtonRunsItsActionAndNotTheRecognisersAbove) {
    TapStage s;
    // (70, 120) is the panel origin (50, 100) plus (20, 20), which lies inside the button's frame
    // of (10, 10, 100, 40).
    EXPECT_EQ(s.window->tap({70, 120}), s.button.get());
    // Only the button's action ran, and the root recogniser did not.
    EXPECT_EQ(s.events, (std::vector<std::string>{"button"}));
}

TEST(ViewTree, ATapBesideTheControlsReachesTheNearestRecogniser) {
    TapStage s;
    EXPECT_EQ(s.window->tap({200, 250}), s.root.get());  // inside the panel, which has none
    // (5, 5) lies outside the panel, directly on root.
    EXPECT_EQ(s.window->tap({5, 5}), s.root.get());
    EXPECT_EQ(s.events, (std::vector<std::string>{"root recogniser", "root recogniser"}));
}

TEST(ViewTree, HitTestingSkipsWhatAPlayerCannotTouch) {
    struct Case {
        const char* what;
        void (*change)(TapStage&);
        bool buttonTakesTap;
        Point at = {70, 120};  // on the button as built
    };
    // Each case changes one thing. When the button is moved outside its panel, (260, 120) is panel
    // point (210, 20): inside the moved button's span of 190 to 290 but past the panel's width of
    // 200, so the panel's bounds stop the hit.
    const Case cases[] = {
        {"as built", [](TapStage&) {}, true},
        {"button hidden", [](TapStage& s) { s.button->setHidden(true); }, false},
        {"panel transparent", [](TapStage& s) { s.panel->setAlpha(0); }, false},
        {"panel without interaction", [](TapStage& s) { s.panel->setUserInteractionEnabled(false); }, false},
        {"button outside its panel",
         [](TapStage& s) { s.button->setFrame(Rect(190, 10, 100, 40)); },
         false,
         {260, 120}},
        {"a view covers it", [](TapStage& s) { s.root->addSubview(std::make_shared<View>(Rect(0, 0, 375, 667))); },
         false},
        {"the cover takes no touches",
         [](TapStage& s) {
             auto cover = std::make_shared<Label>(Rect(0, 0, 375, 667));  // labels take no touches
             s.root->addSubview(cover);
         },
         true},
    };
    for (const Case& c : cases) {
        // A new stage for each case, so the changes do not pile up.
        TapStage s;
        c.change(s);
        EXPECT_EQ(s.window->hitTest(c.at) == s.button.get(), c.buttonTakesTap) << c.what;
    }
}

TEST(ViewTree, ADisabledButtonTakesTheTapAndDoesNothing) {
    TapStage s;
    // A disabled button still takes the hit, so nothing runs: neither its action nor the root
    // recogniser.
    s.button->setEnabled(false);
    EXPECT_EQ(s.window->tap({70, 120}), s.button.get());
    EXPECT_TRUE(s.events.empty());
}

TEST(ViewTree, AButtonThatRemovesItsPanelSurvivesItsOwnAction) {
    TapStage s;
    // Lets the test check that the button is freed after its own action drops the panel.
    std::weak_ptr<Button> weak = s.button;
    // A second action on the button; it adds no event, so events still shows only the recording
    // target.
    s.button->addTarget(
        nullptr, "close",
        [&s](Control&) {
            s.panel->removeFromSuperview();
            s.panel.reset();
        },
        ControlEvent::TouchUpInside);
    // The stage drops its own reference, so the button is held only through the view tree.
    s.button.reset();
    s.window->tap({70, 120});
    // The button was freed during its own tap, and the tap still returned.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(s.events, (std::vector<std::string>{"button"}));
}

}  // namespace
