#pragma once
// Finding, reading and driving the view tree the way a player would: what is visible, tapping by
// title or tag (through the window's hit test, so a panel on top takes the tap as it would on the
// phone), typing into fields through the keyboard entry points, and answering the top alert.
//
//     EXPECT_TRUE(vorntest::tapButton("登 录"));
//     EXPECT_TRUE(vorntest::typeInto(*field, "player1"));
//     EXPECT_THAT(vorntest::visibleTexts(), Contains("提示"));
//     EXPECT_TRUE(vorntest::answerAlert("确定"));
//
// Without a root argument, the helpers search the running launch's key window.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/alert_panel.h"
#include "platform/views/button.h"
#include "platform/views/text_field.h"
#include "platform/views/view.h"
#include "platform/views/window.h"

namespace vorntest {

// The running launch's key window; nullptr when none.
platform::Window* keyWindow();

// Every view of the branch, back to front (the order they are drawn in).
std::vector<platform::View*> allViews(platform::View* root = nullptr);

// The frontmost view with the tag (visible or not); nullptr when none.
platform::View* findByTag(long tag, platform::View* root = nullptr);
template <class T>
T* findByTag(long tag, platform::View* root = nullptr) {
    return dynamic_cast<T*>(findByTag(tag, root));
}

// The frontmost visible view whose text is `text`: a label's text, a button's current title, a
// field's text or placeholder.
platform::View* findByText(const std::string& text, platform::View* root = nullptr);
template <class T>
T* findByText(const std::string& text, platform::View* root = nullptr) {
    return dynamic_cast<T*>(findByText(text, root));
}
platform::Button* findButton(const std::string& title, platform::View* root = nullptr);

// The texts a player sees, back to front: labels, button titles, field texts (dots for secure
// entry) or placeholders. Empty texts are left out.
std::vector<std::string> visibleTexts(platform::View* root = nullptr);
bool isTextVisible(const std::string& text, platform::View* root = nullptr);

// Taps the middle of the view's visible part. Fails when the view is not visible or something else
// (a view on top of it) takes the tap.
::testing::AssertionResult tap(platform::View& view);
::testing::AssertionResult tapButton(const std::string& title, platform::View* root = nullptr);
::testing::AssertionResult tapTag(long tag, platform::View* root = nullptr);

// Taps the field, then types the text one character at a time (each through the delegate).
::testing::AssertionResult typeInto(platform::TextField& field, const std::string& text);
// Taps the field, then inserts the text in one edit, as pasting does.
::testing::AssertionResult pasteInto(platform::TextField& field, const std::string& text);

// The frontmost visible alert (alert view or alert controller); nullptr when none shows.
platform::AlertPanel* topAlert();
// Its title, message and button titles; empty when no alert shows.
std::optional<std::string> topAlertTitle();
std::optional<std::string> topAlertMessage();
std::vector<std::string> topAlertButtons();
// Taps the button of that title on the top alert.
::testing::AssertionResult answerAlert(const std::string& buttonTitle);

}  // namespace vorntest
