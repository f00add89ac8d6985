// Typing on the desktop: the entry over the editing field hands every key to the field's own entry
// points, so the field's delegate decides, as the phone's keyboard lets it, and the edit lands at the
// caret or over the selection the entry's keys made. Keys are run through the entry's own bindings and
// typed text through its input method, as a key press would.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "entry_keys.h"
#include "platform/base/utf16.h"
#include "platform/launch/launch_context.h"
#include "platform/views/keyboard.h"
#include "platform/views/tap_gesture.h"
#include "platform/views/text_field.h"
#include "renderer_fixture.h"

using namespace desktoptest;
using platform::Rect;

namespace {

using Edit = std::pair<platform::TextRange, std::string>;

// At most maxUnits UTF-16 units (five unless a test says otherwise), as the client's forms limit their
// fields; records what it is asked.
struct LimitedField : platform::TextFieldDelegate {
    // Counted in UTF-16 units.
    std::size_t maxUnits = 5;
    int returns = 0;
    std::vector<Edit> asked;
    // Records every request, refused ones included. It allows an edit when the resulting length
    // fits: "ab中" is 3 units, and inserting "cdef" over an empty range makes 3 - 0 + 4 = 7 > 5, so
    // it is refused.
    bool shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                       const std::string& replacement) override {
        asked.emplace_back(range, replacement);
        return platform::utf16::length(field.text()) - range.length + platform::utf16::length(replacement) <= maxUnits;
    }
    bool textFieldShouldReturn(platform::TextField&) override {
        ++returns;
        return true;
    }
};

// A limited field at y 100–140 and a password field at y 160–200. A tap on the root ends editing,
// and the keyboard frame from the last shown notification is kept in shownAt.
class FieldEditing : public RendererTest {
protected:
    FieldEditing() {
        field = std::make_shared<platform::TextField>(Rect(20, 100, 300, 40));
        field->setBorderStyle(platform::TextBorderStyle::RoundedRect);
        field->setPlaceholder("请输入用户名");
        field->setDelegate(&limit);
        root().addSubview(field);
        password = std::make_shared<platform::TextField>(Rect(20, 160, 300, 40));
        password->setSecureTextEntry(true);
        root().addSubview(password);
        root().addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
            [this](platform::TapGestureRecognizer&) { root().endEditing(true); }));
        keyboardShown = session->context().notifications().addObserver(
            platform::kKeyboardDidShowNotification, [this](const platform::Notification& n) {
                shownAt = platform::rectFromJson(n.userInfo[platform::kKeyboardFrameEndUserInfoKey]);
            });
        renderer().refresh();
    }
    // Clears the field's pointer to `limit`, which goes away with this fixture.
    ~FieldEditing() override {
        session->context().notifications().removeObserver(keyboardShown);
        field->setDelegate(nullptr);
    }

    GtkEditable* entry() { return GTK_EDITABLE(renderer().fieldEditor().widget()); }
    // Inserts straight through the editable API, bypassing bindings and the input method; length
    // -1 means the whole NUL-terminated string.
    void type(const std::string& text) {
        int position = -1;
        gtk_editable_insert_text(entry(), text.c_str(), -1, &position);
    }
    // A key as the player presses it: the entry's own binding for it, or text its input method commits.
    bool press(const EntryKey& key) { return key.typed ? commitTyped(entry(), key.typed) : runBinding(entry(), key); }
    // Stops at the first key that nothing handled and returns false.
    bool press(const std::vector<EntryKey>& keys) {
        for (const EntryKey& key : keys)
            if (!press(key)) return false;
        return true;
    }

    LimitedField limit;
    std::shared_ptr<platform::TextField> field, password;
    platform::NotificationCenter::ObserverId keyboardShown{};
    std::optional<Rect> shownAt;
};

TEST_F(FieldEditing, AClickedFieldGetsTheEntryTheFocusAndTheKeyboardNotification) {
    EXPECT_FALSE(gtk_widget_get_visible(renderer().fieldEditor().widget()));
    renderer().clickAt({100, 120});
    ASSERT_TRUE(field->isFirstResponder());
    renderer().refresh();
    GtkWidget* widget = renderer().fieldEditor().widget();
    EXPECT_TRUE(gtk_widget_get_visible(widget));
    EXPECT_EQ(renderer().fieldEditor().field(), field.get());
    EXPECT_EQ(renderer().fieldEditor().placement(), Rect(27, 100, 286, 40)) << "inside the rounded border";
    ASSERT_TRUE(shownAt);
    EXPECT_EQ(*shownAt, Rect(0, 667, 375, 0)) << "no on-screen keyboard covers the desktop window";

    // (100, 180) lies inside the password field's rectangle.
    renderer().clickAt({100, 180});
    renderer().refresh();
    EXPECT_EQ(renderer().fieldEditor().field(), password.get());
    EXPECT_FALSE(gtk_text_get_visibility(GTK_TEXT(widget))) << "secure entry shows dots";

    // (200, 400) is outside both fields, so the tap reaches the root's recogniser.
    renderer().clickAt({200, 400});  // the root's recogniser ends editing
    renderer().refresh();
    EXPECT_FALSE(gtk_widget_get_visible(widget));
    EXPECT_EQ(renderer().fieldEditor().field(), nullptr);
}

TEST_F(FieldEditing, TypingGoesThroughTheFieldsDelegate) {
    renderer().clickAt({100, 120});
    renderer().refresh();
    type("ab");
    type("中");
    EXPECT_EQ(field->text(), "ab中");
    // The limit then lets "c" and "d" through to reach five units, and refuses "e", which would
    // make six.
    type("cdef");  // one edit that would make seven units: the delegate refuses all of it
    EXPECT_EQ(field->text(), "ab中");
    type("c");
    type("d");
    type("e");
    EXPECT_EQ(field->text(), "ab中cd");
    EXPECT_STREQ(gtk_editable_get_text(entry()), "ab中cd") << "the entry shows the field's text";

    // Positions count characters, and 中 is one, so 4..5 is the final "d".
    gtk_editable_delete_text(entry(), 4, 5);  // the delete key
    EXPECT_EQ(field->text(), "ab中c");
    gtk_editable_delete_text(entry(), 0, 1);
    EXPECT_EQ(field->text(), "b中c");
    EXPECT_STREQ(gtk_editable_get_text(entry()), "b中c");

    // Emitting "activate" is what Return does, and it reaches textFieldShouldReturn.
    g_signal_emit_by_name(renderer().fieldEditor().widget(), "activate");
    EXPECT_EQ(limit.returns, 1) << "Return asks the delegate";

    // Text set in code shows in the entry at the next frame.
    field->setText("xyz");
    // The entry picks up text set in code only when the renderer refreshes.
    renderer().refresh();
    EXPECT_STREQ(gtk_editable_get_text(entry()), "xyz");
}

// Keys from a caret at the end of the text: what the field then holds, what its delegate was asked and
// where the caret is.
struct KeysCase {
    const char* what;
    std::string before;
    std::vector<EntryKey> keys;
    std::string after;
    std::vector<Edit> asked;
    // A selection is {location, length} in UTF-16 units; a caret has length 0.
    platform::TextRange caret;
};

TEST_F(FieldEditing, KeysEditAtTheCaretOrOverTheSelection) {
    // Raised so that only the last case reaches the limit.
    limit.maxUnits = 20;  // as the client's forms
    const EntryKey left = key(GDK_KEY_Left), right = key(GDK_KEY_Right), home = key(GDK_KEY_Home),
                   del = key(GDK_KEY_Delete), backspace = key(GDK_KEY_BackSpace), x = typed("X"),
                   shiftLeft = shift(GDK_KEY_Left), shiftRight = shift(GDK_KEY_Right), shiftHome = shift(GDK_KEY_Home),
                   selectAll = control(GDK_KEY_a);
    // In "BackSpace after an emoji", 😀 is two UTF-16 units, so the edit asked is {1, 2}. In the
    // full field of 20 units, five Lefts put the caret at 15; the insert is refused and the caret
    // stays there.
    const KeysCase cases[] = {
        {"caret four left, type", "abcdef", {left, left, left, left, x}, "abXcdef", {{{2, 0}, "X"}}, {3, 0}},
        {"Home, Delete", "abcdef", {home, del}, "bcdef", {{{0, 1}, ""}}, {0, 0}},
        {"type into a phone number",
         "13800138000",
         {home, right, right, right, typed("9")},
         "138900138000",
         {{{3, 0}, "9"}},
         {4, 0}},
        {"type at the start", "abc", {home, x}, "Xabc", {{{0, 0}, "X"}}, {1, 0}},
        {"type at the end", "abc", {x}, "abcX", {{{3, 0}, "X"}}, {4, 0}},
        {"BackSpace in the middle", "abcdef", {left, left, backspace}, "abcef", {{{3, 1}, ""}}, {3, 0}},
        {"BackSpace at the start", "abc", {home, backspace}, "abc", {}, {0, 0}},
        {"Delete at the end", "abc", {del}, "abc", {}, {3, 0}},
        {"shift-select, type", "abcdef", {left, shiftLeft, shiftLeft, x}, "abcXf", {{{3, 2}, "X"}}, {4, 0}},
        {"select all, type", "abcdef", {selectAll, x}, "X", {{{0, 6}, "X"}}, {1, 0}},
        {"shift+Home, BackSpace", "abcdef", {left, left, shiftHome, backspace}, "ef", {{{0, 4}, ""}}, {0, 0}},
        {"select two, Delete", "abcdef", {home, shiftRight, shiftRight, del}, "cdef", {{{0, 2}, ""}}, {0, 0}},
        {"BackSpace after an emoji", "a😀b", {left, backspace}, "ab", {{{1, 2}, ""}}, {1, 0}},
        {"a full field refuses",
         "abcdefghijklmnopqrst",
         {left, left, left, left, left, x},
         "abcdefghijklmnopqrst",
         {{{15, 0}, "X"}},
         {15, 0}},
    };
    // One click focuses the field for every case. Each case then resets the text, refreshes so the
    // entry shows it, and clears the delegate's record.
    renderer().clickAt({100, 120});
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.what);
        field->setText(c.before);
        renderer().refresh();
        limit.asked.clear();
        ASSERT_TRUE(press(c.keys)) << "a key without a binding";
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(gtk_editable_get_text(entry()), c.after) << "the entry shows the field's text";
        EXPECT_EQ(limit.asked, c.asked);
        EXPECT_EQ(field->selectedRange(), c.caret);
    }
}

TEST_F(FieldEditing, CutAndPasteTakeTheSelectionAndLeaveTheCaretAfterTheEdit) {
    renderer().clickAt({100, 120});
    field->setText("abcde");
    renderer().refresh();
    // Left puts the caret at 4, two shift+Lefts select "cd" as {2, 2}, and control+x cuts it.
    ASSERT_TRUE(press({key(GDK_KEY_Left), shift(GDK_KEY_Left), shift(GDK_KEY_Left), control(GDK_KEY_x)}));
    EXPECT_EQ(field->text(), "abe");
    EXPECT_EQ(limit.asked, (std::vector<Edit>{{{2, 2}, ""}}));

    limit.asked.clear();
    ASSERT_TRUE(press({key(GDK_KEY_Home), control(GDK_KEY_v)}));
    // The clipboard is read asynchronously, so the paste lands only after the loop runs.
    ASSERT_TRUE(waitFor([&] { return field->text() != "abe"; })) << "the clipboard is read";
    EXPECT_EQ(field->text(), "cdabe");
    EXPECT_EQ(limit.asked, (std::vector<Edit>{{{0, 0}, "cd"}}));
    EXPECT_EQ(field->selectedRange(), (platform::TextRange{2, 0}));

    limit.asked.clear();
    // The caret sits at 2 in "cdabe", so two shift+Rights select "ab" as {2, 2}, and pasting "cd"
    // over it leaves the caret at 4.
    ASSERT_TRUE(press({shift(GDK_KEY_Right), shift(GDK_KEY_Right), control(GDK_KEY_v)}));
    ASSERT_TRUE(waitFor([&] { return !limit.asked.empty(); }));
    EXPECT_EQ(field->text(), "cdcde") << "pasted over the selection, in one edit";
    EXPECT_EQ(limit.asked, (std::vector<Edit>{{{2, 2}, "cd"}}));
    EXPECT_EQ(field->selectedRange(), (platform::TextRange{4, 0}));
    EXPECT_STREQ(gtk_editable_get_text(entry()), "cdcde");
}

}  // namespace
