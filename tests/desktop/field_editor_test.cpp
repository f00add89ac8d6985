// Typing on the desktop: the entry over the editing field hands every key to the field's own entry
// points, so the field's delegate decides, as the phone's keyboard lets it.
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "platform/base/utf16.h"
#include "platform/launch/launch_context.h"
#include "platform/views/keyboard.h"
#include "platform/views/tap_gesture.h"
#include "platform/views/text_field.h"
#include "renderer_fixture.h"

using namespace desktoptest;
using platform::Rect;

namespace {

// At most five UTF-16 units, as the client's forms limit their fields.
struct LimitedField : platform::TextFieldDelegate {
    int returns = 0;
    bool shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                       const std::string& replacement) override {
        return platform::utf16::length(field.text()) - range.length + platform::utf16::length(replacement) <= 5;
    }
    bool textFieldShouldReturn(platform::TextField&) override {
        ++returns;
        return true;
    }
};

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
    ~FieldEditing() override {
        session->context().notifications().removeObserver(keyboardShown);
        field->setDelegate(nullptr);
    }

    GtkEditable* entry() { return GTK_EDITABLE(renderer().fieldEditor().widget()); }
    void type(const std::string& text) {
        int position = -1;
        gtk_editable_insert_text(entry(), text.c_str(), -1, &position);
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

    renderer().clickAt({100, 180});
    renderer().refresh();
    EXPECT_EQ(renderer().fieldEditor().field(), password.get());
    EXPECT_FALSE(gtk_text_get_visibility(GTK_TEXT(widget))) << "secure entry shows dots";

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
    type("cdef");  // one edit that would make seven units: the delegate refuses all of it
    EXPECT_EQ(field->text(), "ab中");
    type("c");
    type("d");
    type("e");
    EXPECT_EQ(field->text(), "ab中cd");
    EXPECT_STREQ(gtk_editable_get_text(entry()), "ab中cd") << "the entry shows the field's text";

    gtk_editable_delete_text(entry(), 4, 5);  // the delete key
    EXPECT_EQ(field->text(), "ab中c");
    gtk_editable_delete_text(entry(), 0, 1);  // not at the end: the phone's keyboard cannot
    EXPECT_EQ(field->text(), "ab中c");
    EXPECT_STREQ(gtk_editable_get_text(entry()), "ab中c");

    g_signal_emit_by_name(renderer().fieldEditor().widget(), "activate");
    EXPECT_EQ(limit.returns, 1) << "Return asks the delegate";

    // Text set in code shows in the entry at the next frame.
    field->setText("xyz");
    renderer().refresh();
    EXPECT_STREQ(gtk_editable_get_text(entry()), "xyz");
}

}  // namespace
