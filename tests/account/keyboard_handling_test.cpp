// Keyboard handling shared by the login fields: the 20-unit limit, the return key and a tap outside
// ending editing, and raising the panels above the keyboard and putting them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "panel_stage.h"
#include "platform/launch/launch_context.h"
#include "platform/views/text_field.h"
#include "support/view_queries.h"

using paneltest::PanelStage;
using platform::Rect;
using platform::TextField;

namespace {

// Returns an empty string when times is zero or negative.
std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

// The four panels that rise and fall with the keyboard; the log-in-again panel is not among them.
std::vector<std::shared_ptr<platform::View>> movingPanels(tarnuVc& tarnu) {
    return {tarnu.vnLoginView, tarnu.fastRegView, tarnu.otherLoginMainView, tarnu.mobileRegView};
}

// The panels rest 316 wide, centred across, with their top at 964/1920 of the screen height. On
// 375 x 667: x = 29.5, y ≈ 334.8896, bottom ≈ 637.8232, leaving 29.1768 free below.
Rect centredFrame(PanelStage& stage) {
    const Rect screen = stage.context().mainScreen().bounds();
    return Rect((screen.width() - 316) / 2, screen.height() * 964 / 1920, 316, 302.9336);
}

TEST(LoginFieldLimit, KeepsTwentyUtf16Units) {
    struct Case {
        const char* what;
        std::string before;
        std::string input;
        bool paste;
        std::string after;
    };
    // The limit counts UTF-16 units of the text and the input together. A typed piece that would
    // pass 20 is refused whole, while a paste is cut to the room left without splitting a
    // surrogate pair: 15 + "0123456789" keeps "01234".
    const std::vector<Case> cases = {
        {"21st key", repeat("a", 20), "b", false, repeat("a", 20)},
        {"20th key", repeat("a", 19), "b", false, repeat("a", 19) + "b"},
        {"Chinese counts one unit each", repeat("汉", 20), "字", false, repeat("汉", 20)},
        {"emoji fits", repeat("a", 18), kEmoji, false, repeat("a", 18) + kEmoji},
        {"emoji over the limit stays out whole", repeat("a", 19), kEmoji, false, repeat("a", 19)},
        {"paste keeps the first 20 of the whole", repeat("a", 15), "0123456789", true, repeat("a", 15) + "01234"},
        {"paste never cuts an emoji in two", repeat("a", 18), "b" + kEmoji + "c", true, repeat("a", 18) + "b"},
        {"paste that fits", "abc", "defg", true, "abcdefg"},
    };
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    tarnu.vnLoginView->setHidden(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs on both login fields.
        for (const auto& field : {tarnu.txt_Name, tarnu.txt_Pwd}) {
            field->setText(c.before);
            ASSERT_TRUE(c.paste ? vorntest::pasteInto(*field, c.input) : vorntest::typeInto(*field, c.input));
            EXPECT_EQ(field->text(), c.after);
        }
    }
}

TEST(LoginFieldLimit, CountsTheTextWithTheEditWhereTheCaretIs) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    tarnu.vnLoginView->setHidden(false);
    TextField& field = *tarnu.txt_Name;
    ASSERT_TRUE(vorntest::typeInto(field, "abcdefghijklmnopqrst"));
    // The caret sits after the fifth letter of a field that is already full.
    field.setSelectedRange({5, 0});
    // insertText reports that the delegate refused the edit, yet the X still goes in and the last
    // letter drops to keep 20 units.
    EXPECT_FALSE(field.insertText("X"));
    EXPECT_EQ(field.text(), "abcdeXfghijklmnopqrs") << "the last letter gives way, not the typed one";
    // Replacing three letters with two takes 20 to 19, so this edit is allowed as typed.
    field.setSelectedRange({0, 3});
    EXPECT_TRUE(field.insertText("12"));
    EXPECT_EQ(field.text(), "12deXfghijklmnopqrs");
}

TEST(LoginFieldLimit, ServesEveryLoginField) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    for (const auto& field : {tarnu.txt_Name, tarnu.txt_Pwd, tarnu.reg_txt_Name, tarnu.reg_txt_Pwd,
                              tarnu.mobile_txt_Name, tarnu.mobile_txt_Vcode, tarnu.mobile_txt_Pwd}) {
        ASSERT_TRUE(field);
        field->setText(repeat("a", 20));
        // The delegate is called directly with an empty range at 20, an append to a full field.
        EXPECT_FALSE(tarnu.shouldChangeCharactersInRange(*field, {20, 0}, "b"));
        EXPECT_EQ(field->text(), repeat("a", 20));
    }
}

TEST(LoginFieldLimit, ReplacedRangesAndTheLineFeed) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    TextField& field = *tarnu.reg_txt_Name;
    const std::string full = "abcdefghijklmnopqrst";

    field.setText(full);
    // A line feed passes even when the field is full. Replacing 5 units with 5 keeps the length at
    // 20, so that edit passes too, and allowed edits leave the text unchanged here.
    EXPECT_TRUE(tarnu.shouldChangeCharactersInRange(field, {20, 0}, "\n"));  // the return key's text
    EXPECT_TRUE(tarnu.shouldChangeCharactersInRange(field, {5, 5}, "12345"));
    EXPECT_EQ(field.text(), full);  // an allowed edit is the platform's to make

    // A refused edit is applied by the delegate with the tail cut: 20 + 2 = 22, so "st" is
    // dropped.
    EXPECT_FALSE(tarnu.shouldChangeCharactersInRange(field, {5, 0}, "XY"));
    EXPECT_EQ(field.text(), "abcdeXYfghijklmnopqr");

    // Ranges count UTF-16 units: the emoji at the front is two of them.
    field.setText(kEmoji + repeat("b", 18));
    // Range {2, 1} is the first b after the emoji. Putting "xy" in its place gives 20 − 1 + 2 = 21
    // units, so one trailing b goes.
    EXPECT_FALSE(tarnu.shouldChangeCharactersInRange(field, {2, 1}, "xy"));
    EXPECT_EQ(field.text(), kEmoji + "xy" + repeat("b", 16));
}

TEST(LoginKeyboard, RaisesThePanelsByTheExcessOverSixtyPoints) {
    // The centred account panel leaves 29.1768 points free below it on the 375 x 667 screen.
    struct Case {
        double keyboard;
        double raise;
    };
    // The expected raise is keyboard − 89.1768 (60 + 29.1768) taken to whole points: 216 gives
    // 126.82 and a raise of 126. At 89.1 the excess is negative and nothing moves.
    for (const Case& c : {Case{50, 0}, Case{89.1, 0}, Case{90.9, 1}, Case{216, 126}, Case{400, 310}}) {
        SCOPED_TRACE(c.keyboard);
        PanelStage stage({.currentUser = "alice"});
        tarnuVc& tarnu = stage.tarnu();
        // The log-in-again panel is built first so the test can check it stays put; it is then
        // hidden and the account panel shown.
        stage.showLogInAgain();
        const Rect history = tarnu.historyLoginView->frame();
        tarnu.historyLoginView->setHidden(true);
        tarnu.vnLoginView->setHidden(false);
        const Rect centred = centredFrame(stage);
        ASSERT_EQ(tarnu.vnLoginView->frame(), centred);

        // The height is set before typing, so the keyboard-shown notification carries it.
        stage.context().application().keyboard().setHeight(c.keyboard);
        ASSERT_TRUE(vorntest::typeInto(*tarnu.txt_Name, "x"));
        const Rect raised(centred.x(), centred.y() - c.raise, centred.width(), centred.height());
        for (const auto& panel : movingPanels(tarnu)) EXPECT_EQ(panel->frame(), raised);
        EXPECT_EQ(tarnu.historyLoginView->frame(), history);  // it has no fields

        // Another field takes over while the panels are up: nothing moves further.
        ASSERT_TRUE(vorntest::typeInto(*tarnu.txt_Pwd, "y"));
        for (const auto& panel : movingPanels(tarnu)) EXPECT_EQ(panel->frame(), raised);

        // Ending editing puts every panel back at its centred frame.
        ASSERT_TRUE(tarnu.txt_Pwd->resignFirstResponder());
        for (const auto& panel : movingPanels(tarnu)) EXPECT_EQ(panel->frame(), centred);
    }
}

TEST(LoginKeyboard, NotificationsWithoutAKeyboardFrameMoveNothing) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    const Rect centred = centredFrame(stage);
    // No info, an empty object, a frame that is not an object and a frame without a height: none
    // of them may move a panel.
    const std::vector<nlohmann::json> infos = {
        nullptr,
        nlohmann::json::object(),
        {{"UIKeyboardFrameBeginUserInfoKey", "tall"}},
        {{"UIKeyboardFrameBeginUserInfoKey", {{"x", 0}, {"y", 0}, {"width", 375}}}},  // no height
    };
    for (const nlohmann::json& info : infos) {
        // Posted straight to the notification centre, with no keyboard involved.
        stage.context().notifications().post("UIKeyboardDidShowNotification", nullptr, info);
        EXPECT_EQ(tarnu.vnLoginView->frame(), centred) << info.dump();
    }
}

TEST(LoginKeyboard, ReturnKeyAndTapOutsideEndEditing) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    tarnu.fastRegView->setHidden(false);
    const Rect centred = centredFrame(stage);
    platform::Window& window = *vorntest::keyWindow();

    // The return key ends editing whatever the field holds.
    for (const std::string& text : {std::string(), std::string("player1")}) {
        ASSERT_TRUE(vorntest::typeInto(*tarnu.reg_txt_Name, text));
        ASSERT_TRUE(tarnu.reg_txt_Name->isFirstResponder());
        // Typing has raised the panel, so returning it to the centred frame below is a real
        // change.
        ASSERT_NE(tarnu.fastRegView->frame(), centred);
        EXPECT_TRUE(tarnu.reg_txt_Name->pressReturn());
        EXPECT_EQ(window.firstResponder(), nullptr);
        EXPECT_FALSE(stage.context().application().keyboard().isShown());
        for (const auto& panel : movingPanels(tarnu)) EXPECT_EQ(panel->frame(), centred);
    }

    // A tap on the panel's blank bottom edge reaches the root view's recogniser.
    ASSERT_TRUE(vorntest::typeInto(*tarnu.reg_txt_Pwd, "secret1"));
    const Rect raised = tarnu.fastRegView->frame();
    // The point lies five points inside the raised panel's bottom-left corner, where the form has
    // nothing to tap.
    window.tap({raised.x() + 5, raised.maxY() - 5});
    EXPECT_EQ(window.firstResponder(), nullptr);
    for (const auto& panel : movingPanels(tarnu)) EXPECT_EQ(panel->frame(), centred);
    // Ending editing this way keeps the typed text.
    EXPECT_EQ(tarnu.reg_txt_Pwd->text(), "secret1");
}

}  // namespace
