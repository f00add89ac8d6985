// Text fields: first responder, the delegate hooks that typing goes through, accessory views and
// the keyboard notifications.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/utf16.h"
#include "platform/views/application.h"
#include "platform/views/keyboard.h"
#include "platform/views/text_field.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using namespace platform;

namespace {

// Records every hook; answers can be switched off.
struct Recorder : TextFieldDelegate {
    // calls keeps the names of the begin, end and return hooks in the order they ran.
    std::vector<std::string> calls;
    // Each switch sets what the matching should-hook answers.
    bool allowBegin = true, allowEnd = true, allowChange = true;
    // edits keeps the range and replacement of every change the field asked about, whatever the
    // answer.
    std::vector<std::pair<TextRange, std::string>> edits;

    // The comma operator records the hook first and then returns the switch.
    bool textFieldShouldBeginEditing(TextField&) override { return calls.push_back("shouldBegin"), allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override { return calls.push_back("shouldEnd"), allowEnd; }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) override {
        edits.emplace_back(range, replacement);
        return allowChange;
    }
    // Resigning here makes a return run shouldEnd and didEnd after shouldReturn.
    bool textFieldShouldReturn(TextField& field) override {
        calls.push_back("shouldReturn");
        field.resignFirstResponder();
        return true;
    }
};

// The login fields' limit: 20 UTF-16 units; a longer result is cut to 20 and the edit refused.
struct LengthLimit : TextFieldDelegate {
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) override {
        // A newline passes through unchanged, so the limit never blocks the return key.
        if (replacement == "\n") return true;
        // This builds the text as it would be after the edit, with range counted in UTF-16 units.
        std::string next = utf16::replace(field.text(), range.location, range.length, replacement);
        // Below 21 means the edit is allowed only if the result is at most 20 units.
        if (utf16::length(next) < 21) return true;
        // Otherwise the field gets the first 20 units and the edit is refused. byteOffset keeps a
        // pair whole. Typing "u" after "abcdefghijklmnopqrst" gives 21 units, so the first 20 are
        // set again and the "u" is dropped.
        field.setText(next.substr(0, utf16::byteOffset(next, 20)));
        return false;
    }
};

// Each test gets two fields in a test window, each with its own Recorder, and a list of keyboard
// notification names in the order they were posted.
struct TextFieldTest : ::testing::Test {
    vorntest::TestWindow stage;
    std::shared_ptr<TextField> name = std::make_shared<TextField>(Rect(30, 100, 254, 38));
    std::shared_ptr<TextField> password = std::make_shared<TextField>(Rect(30, 150, 254, 38));
    Recorder nameDelegate, passwordDelegate;
    std::vector<std::string> keyboardNotes;

    TextFieldTest() {
        stage.rootView().addSubview(name);
        stage.rootView().addSubview(password);
        name->setDelegate(&nameDelegate);
        password->setDelegate(&passwordDelegate);
        // One observer per keyboard notification appends its name, so both order and count can be
        // checked.
        for (const char* note : {kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                 kKeyboardWillHideNotification, kKeyboardDidHideNotification})
            stage.context().notifications().addObserver(
                note, [this](const Notification& n) { keyboardNotes.push_back(n.name); });
    }
};

TEST_F(TextFieldTest, ATapBeginsEditingAndShowsTheKeyboard) {
    ASSERT_TRUE(vorntest::tap(*name));
    EXPECT_TRUE(name->isFirstResponder());
    EXPECT_EQ(stage.window().firstResponder(), name.get());
    // A tap asks shouldBegin before announcing didBegin.
    EXPECT_EQ(nameDelegate.calls, (std::vector<std::string>{"shouldBegin", "didBegin"}));
    EXPECT_EQ(keyboardNotes, (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardDidShowNotification}));
    EXPECT_TRUE(stage.context().application().keyboard().isShown());
}

TEST_F(TextFieldTest, MovingToAnotherFieldEndsTheFirstAndKeepsTheKeyboardUp) {
    ASSERT_TRUE(name->becomeFirstResponder());
    keyboardNotes.clear();
    ASSERT_TRUE(vorntest::tap(*password));
    // name's end hooks run after its begin hooks and before password begins.
    EXPECT_EQ(nameDelegate.calls, (std::vector<std::string>{"shouldBegin", "didBegin", "shouldEnd", "didEnd"}));
    EXPECT_EQ(passwordDelegate.calls, (std::vector<std::string>{"shouldBegin", "didBegin"}));
    // No hide in between: the keyboard announces itself again for the new field.
    EXPECT_EQ(keyboardNotes, (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardDidShowNotification}));
}

TEST_F(TextFieldTest, DelegatesCanRefuseToBeginOrToEnd) {
    nameDelegate.allowBegin = false;
    // A refused begin leaves no first responder and posts no keyboard notification.
    EXPECT_FALSE(name->becomeFirstResponder());
    EXPECT_EQ(stage.window().firstResponder(), nullptr);
    EXPECT_TRUE(keyboardNotes.empty());

    ASSERT_TRUE(password->becomeFirstResponder());
    passwordDelegate.allowEnd = false;
    nameDelegate.allowBegin = true;
    // password refuses to end, so name cannot take over even though it would now begin.
    EXPECT_FALSE(name->becomeFirstResponder()) << "the editing field would not let go";
    // A resign sent through the application is refused in the same way.
    EXPECT_FALSE(stage.context().application().sendResignFirstResponder());
    EXPECT_TRUE(password->isFirstResponder());
    // endEditing(true) ends editing even against shouldEnd, and the keyboard goes away.
    EXPECT_TRUE(stage.rootView().endEditing(true)) << "forced";
    EXPECT_FALSE(password->isFirstResponder());
    EXPECT_FALSE(stage.context().application().keyboard().isShown());
}

TEST_F(TextFieldTest, OnlyAFieldInAWindowThatIsEnabledCanEdit) {
    // A field outside any window cannot become first responder.
    auto loose = std::make_shared<TextField>();
    EXPECT_FALSE(loose->becomeFirstResponder());
    name->setEnabled(false);
    EXPECT_FALSE(name->becomeFirstResponder());
    // A disabled field neither begins editing nor accepts typed text.
    EXPECT_FALSE(name->insertText("x")) << "no typing into a field that does not edit";
    EXPECT_EQ(name->text(), "");
}

TEST_F(TextFieldTest, TypingAsksTheDelegateWithUtf16RangesAtTheEnd) {
    // typeInto sends one character at a time. The ranges {0,0}, {1,0} and {3,0} show the emoji
    // counting as two units.
    ASSERT_TRUE(vorntest::typeInto(*name, "a😀b"));
    EXPECT_EQ(name->text(), "a😀b");
    using Edit = std::pair<TextRange, std::string>;
    EXPECT_EQ(nameDelegate.edits, (std::vector<Edit>{{{0, 0}, "a"}, {{1, 0}, "😀"}, {{3, 0}, "b"}}));

    nameDelegate.edits.clear();
    // The first delete removes b at {3,1}, and the second removes the whole emoji at {1,2}.
    EXPECT_TRUE(name->deleteBackward());
    EXPECT_TRUE(name->deleteBackward());  // the emoji: two units, never half of it
    EXPECT_EQ(name->text(), "a");
    EXPECT_EQ(nameDelegate.edits, (std::vector<Edit>{{{3, 1}, ""}, {{1, 2}, ""}}));

    nameDelegate.allowChange = false;
    // A refused change leaves the text as it was and insertText returns false.
    EXPECT_FALSE(name->insertText("c"));
    EXPECT_EQ(name->text(), "a");
}

// Key picks which editing call a case makes.
enum class Key { Insert, DeleteBackward, DeleteForward };

// One edit at a caret or over a selection: the text after it, the range the delegate is shown (none:
// nothing to edit, nobody asked) and the caret it leaves.
struct CaretCase {
    const char* what;
    std::string before;
    TextRange selected;
    Key key;
    std::string typed;
    std::string after;
    // asked is the range the delegate receives with typed as the replacement. It is empty when
    // there is nothing to delete and the delegate is not called.
    std::optional<TextRange> asked;
    // caret is the selection after the edit, with length 0 for a plain caret.
    TextRange caret;
};

TEST_F(TextFieldTest, EditsHappenAtTheCaretOrOverTheSelection) {
    const std::string emoji = "a😀b", xBeforeEmoji = "aX😀b";  // the emoji is two UTF-16 units
    using enum Key;
    using R = TextRange;
    const std::optional<TextRange> nobody;
    // The last three cases show pair handling. A caret at 2 inside the emoji is moved to 1, so X
    // lands before it. A selection {0,2} that ends inside the emoji is widened to {0,3}.
    const CaretCase cases[] = {
        // clang-format off
        {"type at the start",           "abc",         {0, 0}, Insert,         "X",   "Xabc",         R{0, 0}, {1, 0}},
        {"type, caret four left",       "abcdef",      {2, 0}, Insert,         "X",   "abXcdef",      R{2, 0}, {3, 0}},
        {"type into a phone number",    "13800138000", {3, 0}, Insert,         "9",   "138900138000", R{3, 0}, {4, 0}},
        {"type at the end",             "abc",         {3, 0}, Insert,         "X",   "abcX",         R{3, 0}, {4, 0}},
        {"paste in the middle",         "abcdef",      {3, 0}, Insert,         "12",  "abc12def",     R{3, 0}, {5, 0}},
        {"type over a selection",       "abcdef",      {1, 3}, Insert,         "X",   "aXef",         R{1, 3}, {2, 0}},
        {"paste over the end",          "abcdef",      {4, 2}, Insert,         "XYZ", "abcdXYZ",      R{4, 2}, {7, 0}},
        {"delete in the middle",        "abcdef",      {2, 0}, DeleteBackward, "",    "acdef",        R{1, 1}, {1, 0}},
        {"delete at the start",         "abc",         {0, 0}, DeleteBackward, "",    "abc",          nobody,  {0, 0}},
        {"delete a selection",          "abcdef",      {1, 3}, DeleteBackward, "",    "aef",          R{1, 3}, {1, 0}},
        {"forward delete at the start", "abcdef",      {0, 0}, DeleteForward,  "",    "bcdef",        R{0, 1}, {0, 0}},
        {"forward delete at the end",   "abc",         {3, 0}, DeleteForward,  "",    "abc",          nobody,  {3, 0}},
        {"forward delete everything",   "abcdef",      {0, 6}, DeleteForward,  "",    "",             R{0, 6}, {0, 0}},
        {"delete after an emoji",       emoji,         {3, 0}, DeleteBackward, "",    "ab",           R{1, 2}, {1, 0}},
        {"forward delete an emoji",     emoji,         {1, 0}, DeleteForward,  "",    "ab",           R{1, 2}, {1, 0}},
        {"type inside an emoji",        emoji,         {2, 0}, Insert,         "X",   xBeforeEmoji,   R{1, 0}, {2, 0}},
        {"selection ends in an emoji",  emoji,         {0, 2}, DeleteBackward, "",    "b",            R{0, 3}, {0, 0}},
        // clang-format on
    };
    // The field must be editing for these calls to do anything, and it stays so for every case.
    ASSERT_TRUE(name->becomeFirstResponder());
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is set before the selection because setText moves the caret to the end.
        name->setText(c.before);
        name->setSelectedRange(c.selected);
        // Clearing leaves only this case's request to compare.
        nameDelegate.edits.clear();
        switch (c.key) {
        case Key::Insert:
            name->insertText(c.typed);
            break;
        case Key::DeleteBackward:
            name->deleteBackward();
            break;
        case Key::DeleteForward:
            name->deleteForward();
            break;
        }
        EXPECT_EQ(name->text(), c.after);
        using Edit = std::pair<TextRange, std::string>;
        std::vector<Edit> asked;
        // Deletes carry an empty typed, which matches the empty replacement the delegate sees.
        if (c.asked) asked.emplace_back(*c.asked, c.typed);
        EXPECT_EQ(nameDelegate.edits, asked);
        EXPECT_EQ(name->selectedRange(), c.caret);
    }
}

TEST_F(TextFieldTest, ARefusedEditKeepsTheSelectionAndTheTextSetInCodePutsTheCaretAtTheEnd) {
    ASSERT_TRUE(vorntest::typeInto(*name, "abcdef"));
    name->setSelectedRange({1, 2});
    nameDelegate.allowChange = false;
    // A refused insert and a refused forward delete both return false and leave the selection
    // {1,2} in place.
    EXPECT_FALSE(name->insertText("X"));
    EXPECT_FALSE(name->deleteForward());
    EXPECT_EQ(name->text(), "abcdef");
    EXPECT_EQ(name->selectedRange(), (TextRange{1, 2}));

    name->setText("xyz");
    // Setting text in code leaves the caret after its 3 units.
    EXPECT_EQ(name->selectedRange(), (TextRange{3, 0}));
    name->setSelectedRange({1, 99});
    // {1,99} is clamped so the selection ends at the text's end: 3 − 1 = 2.
    EXPECT_EQ(name->selectedRange(), (TextRange{1, 2})) << "clamped to the text";
    ASSERT_TRUE(name->resignFirstResponder());
    name->setSelectedRange({0, 0});
    ASSERT_TRUE(name->becomeFirstResponder());
    // The caret set to {0,0} while not editing is replaced when editing begins.
    EXPECT_EQ(name->selectedRange(), (TextRange{3, 0})) << "a field begins editing with the caret at the end";
}

TEST_F(TextFieldTest, ALengthLimitingDelegateKeepsTheFirstTwentyUnits) {
    LengthLimit limit;
    name->setDelegate(&limit);
    ASSERT_TRUE(vorntest::typeInto(*name, "abcdefghijklmnopqrstuvwxyz"));
    // From the 21st letter on, each letter is cut away and refused, so the first 20 remain.
    EXPECT_EQ(name->text(), "abcdefghijklmnopqrst");

    name->setText("");
    // The paste arrives as one 22-character edit and is cut to its first 20 wide characters.
    ASSERT_TRUE(vorntest::pasteInto(*name, "一二三四五六七八九十一二三四五六七八九十多余"));
    EXPECT_EQ(name->text(), "一二三四五六七八九十一二三四五六七八九十");

    // At a caret inside a full field the delegate sees where the text goes: the combined text is cut.
    name->setText("abcdefghijklmnopqrst");
    name->setSelectedRange({5, 0});
    // X at 5 makes 21 units, so the cut drops the final t and the insert is refused.
    EXPECT_FALSE(name->insertText("X"));
    EXPECT_EQ(name->text(), "abcdeXfghijklmnopqrs");
    name->setSelectedRange({5, 5});
    // Five units replace five, so the result stays at 20 and the edit is allowed.
    EXPECT_TRUE(name->insertText("12345")) << "over a selection as long as the text";
    EXPECT_EQ(name->text(), "abcde12345jklmnopqrs");
}

TEST_F(TextFieldTest, SetTextInCodeAsksNobodyAndSendsNoEvent) {
    int changes = 0;
    // This counts EditingChanged events, so code changes can be told apart from typing.
    name->addTarget(
        nullptr, "changed", [&](Control&) { ++changes; }, ControlEvent::EditingChanged);
    name->setText("preset");
    EXPECT_TRUE(nameDelegate.edits.empty());
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(vorntest::typeInto(*name, "!"));
    // One typed character gives exactly one event.
    EXPECT_EQ(changes, 1);
}

TEST_F(TextFieldTest, TheReturnKeyGoesToTheDelegate) {
    ASSERT_TRUE(name->becomeFirstResponder());
    // pressReturn asks textFieldShouldReturn, which resigns here.
    EXPECT_TRUE(name->pressReturn());
    EXPECT_FALSE(name->isFirstResponder()) << "this delegate resigns on return";
    // didEnd is last because the resign runs inside shouldReturn.
    EXPECT_EQ(nameDelegate.calls.back(), "didEnd");
    EXPECT_FALSE(stage.context().application().keyboard().isShown());
}

TEST_F(TextFieldTest, RemovingTheEditingFieldFromTheWindowEndsEditing) {
    ASSERT_TRUE(name->becomeFirstResponder());
    // Leaving the window ends editing and hides the keyboard, posting didHide last.
    name->removeFromSuperview();
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_EQ(stage.window().firstResponder(), nullptr);
    EXPECT_EQ(nameDelegate.calls.back(), "didEnd");
    EXPECT_EQ(keyboardNotes.back(), kKeyboardDidHideNotification);
}

TEST_F(TextFieldTest, KeyboardNotificationsCarryTheKeyboardFrameInScreenPoints) {
    auto& keyboard = stage.context().application().keyboard();
    // A keyboard height of 258 is used in the frames below.
    keyboard.setHeight(258);
    std::vector<nlohmann::json> infos;
    stage.context().notifications().addObserver(kKeyboardDidShowNotification,
                                                [&](const Notification& n) { infos.push_back(n.userInfo); });
    ASSERT_TRUE(name->becomeFirstResponder());
    ASSERT_EQ(infos.size(), 1u);
    // The begin frame sits just below the 375 × 667 screen.
    EXPECT_EQ(rectFromJson(infos[0][kKeyboardFrameBeginUserInfoKey]), Rect(0, 667, 375, 258));
    // The end frame is raised by its height: 667 − 258 = 409.
    EXPECT_EQ(rectFromJson(infos[0][kKeyboardFrameEndUserInfoKey]), Rect(0, 409, 375, 258));
    // A rect needs every field, so an object with only x gives nullopt.
    EXPECT_EQ(rectFromJson(nlohmann::json{{"x", 1}}), std::nullopt);
}

TEST_F(TextFieldTest, AccessoryViewsSitAtTheEdgesWhileTheirModeSaysSo) {
    auto left = std::make_shared<View>(Rect(0, 0, 60, 38));
    auto right = std::make_shared<View>(Rect(0, 0, 50, 20));
    name->setLeftView(left);
    name->setRightView(right);
    // The default mode, Never, keeps both views out of the field.
    EXPECT_EQ(left->superview(), nullptr) << "mode Never";
    name->setLeftViewMode(ViewMode::Always);
    name->setRightViewMode(ViewMode::WhileEditing);
    EXPECT_EQ(left->superview(), name.get());
    // The left view sits at the left edge and keeps its own 60 × 38 frame.
    EXPECT_EQ(left->frame(), Rect(0, 0, 60, 38));
    EXPECT_EQ(right->superview(), nullptr);
    ASSERT_TRUE(name->becomeFirstResponder());
    // WhileEditing adds the right view only once editing has begun.
    EXPECT_EQ(right->superview(), name.get());
    // It sits against the right edge at 254 − 50 = 204, centred vertically at (38 − 20) / 2 = 9.
    EXPECT_EQ(right->frame(), Rect(204, 9, 50, 20));
}

TEST_F(TextFieldTest, SecureEntryShowsDotsAndAnEmptyFieldItsPlaceholder) {
    password->setPlaceholder("密码");
    // An empty field displays its placeholder.
    EXPECT_EQ(password->displayedText(), "密码");
    password->setText("p😀");
    password->setSecureTextEntry(true);
    // "p😀" shows two dots, one per character, even though the emoji is two UTF-16 units.
    EXPECT_EQ(password->displayedText(), "\u2022\u2022");
    password->setSecureTextEntry(false);
    // Turning secure entry off shows the real text again, which setSecureTextEntry did not change.
    EXPECT_EQ(password->displayedText(), "p😀");
}

}  // namespace
