// Buttons: target-actions in the order added without duplicates, and values per control state.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/button.h"

using namespace platform;

namespace {

// Actions are keyed by target pointer, action name and event. ownerA with "first" on TouchDown is
// therefore a separate entry, while the repeat on TouchUpInside is refused.
TEST(Button, ActionsRunInTheOrderAddedAndAPairIsAddedOnce) {
    auto button = Button::make();
    std::vector<std::string> ran;
    int ownerA = 0, ownerB = 0;
    button->addTarget(
        &ownerA, "first", [&](Control&) { ran.push_back("A.first"); }, ControlEvent::TouchUpInside);
    button->addTarget(
        &ownerB, "first", [&](Control&) { ran.push_back("B.first"); }, ControlEvent::TouchUpInside);
    button->addTarget(
        &ownerA, "second", [&](Control&) { ran.push_back("A.second"); }, ControlEvent::TouchUpInside);
    // The same target and action again: no second entry, and the first handler stays.
    button->addTarget(
        &ownerA, "first", [&](Control&) { ran.push_back("A.first again"); }, ControlEvent::TouchUpInside);
    button->addTarget(
        &ownerA, "first", [&](Control&) { ran.push_back("A.first on touch down"); }, ControlEvent::TouchDown);

    // A tap sends TouchDown before TouchUpInside, as the first recorded entry shows, and within
    // one event the actions run in the order added.
    EXPECT_TRUE(button->handleTap());
    EXPECT_EQ(ran, (std::vector<std::string>{"A.first on touch down", "A.first", "B.first", "A.second"}));
    // The count is three, not four, because the repeated pair was never stored.
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 3u);

    ran.clear();
    // Removal needs the same target, action name and event. ownerA's "second" and the TouchDown
    // entry for "first" stay.
    button->removeTarget(&ownerA, "first", ControlEvent::TouchUpInside);
    // sendActions fires only the event named, so the TouchDown action does not run here.
    button->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(ran, (std::vector<std::string>{"B.first", "A.second"}));
}

// A send runs the action list as it stood when the send began. Trace: the first send runs "adder",
// which adds "late", but "late" does not run in that send (added stays 0). The second send runs
// both actions, so added is 1. Its try to add "late" again is refused as a repeated pair, so later
// sends would still run it once.
TEST(Button, AnActionAddedDuringATapRunsFromTheNextTapOn) {
    auto button = Button::make();
    int taps = 0, added = 0;
    button->addTarget(
        nullptr, "adder",
        [&](Control& sender) {
            ++taps;
            sender.addTarget(
                nullptr, "late", [&](Control&) { ++added; }, ControlEvent::TouchUpInside);
        },
        ControlEvent::TouchUpInside);
    button->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(added, 0);
    button->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(added, 1);
}

TEST(Button, AHandlerReadAtTapTimeSeesAReplacementMadeEarlierInTheSameTap) {
    // A countdown button's own action reads its stored handler when it runs; an earlier action of
    // the same tap may have replaced that handler.
    auto button = Button::make();
    std::function<void()> handler = [] {};
    std::string ran;
    button->addTarget(
        nullptr, "install", [&](Control&) { handler = [&] { ran = "new"; }; }, ControlEvent::TouchUpInside);
    button->addTarget(
        button.get(), "touched", [&](Control&) { handler(); }, ControlEvent::TouchUpInside);
    // The actions run in the order added, so "install" replaces the handler before "touched" calls
    // it, and "touched" sees the new one.
    button->handleTap();
    EXPECT_EQ(ran, "new");
}

// The current value comes from the button's present state when that state has its own value, and
// from Normal when it does not. Disabled has its own title, "wait". The title colour is set only
// for Normal, so the disabled button still draws grey.
TEST(Button, ValuesFallBackToTheNormalState) {
    auto button = Button::make(ButtonType::Custom, Rect(0, 0, 100, 40));
    EXPECT_EQ(button->currentTitle(), std::nullopt);
    EXPECT_EQ(button->currentTitleColor(), Color::white()) << "custom buttons draw white titles";
    button->setTitle("登 录");
    button->setTitle("wait", ControlState::Disabled);
    button->setTitleColor(Color::rgb255(129, 129, 129));
    EXPECT_EQ(button->currentTitle(), "登 录");
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "wait");
    EXPECT_EQ(button->currentTitleColor(), Color::rgb255(129, 129, 129));
    button->setSelected(true);  // disabled and selected: no value of its own, so the normal one
    EXPECT_EQ(button->currentTitle(), "登 录");

    button->setTitle(std::string(), ControlState::Normal);
    EXPECT_EQ(button->title(), "") << "an empty title is a title";
    // nullopt removes the Normal title, where an empty string sets one.
    button->setTitle(std::nullopt);
    EXPECT_EQ(button->title(), std::nullopt);
}

}  // namespace
