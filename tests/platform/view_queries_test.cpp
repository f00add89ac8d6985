// The test helpers every flow test relies on: what counts as visible, and taps that behave like a
// player's finger.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/button.h"
#include "platform/views/label.h"
#include "platform/views/text_field.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using namespace platform;

namespace {

// Checks the vorntest view query helpers against views built on a TestWindow's root view.
// visibleTexts, findButton and isTextVisible consider only views that are shown. findByTag also
// reaches hidden views, and findByText matches a secure field by its real text. tapButton and
// tapTag fail when a finger would not reach the target, and the failed result carries a message
// naming what would be hit instead.
TEST(ViewQueries, VisibleTextsComeBackToFrontAndLeaveOutHiddenBranches) {
    vorntest::TestWindow stage;
    auto title = std::make_shared<Label>(Rect(0, 0, 100, 20));
    title->setText("title");
    auto panel = std::make_shared<View>(Rect(0, 40, 300, 200));
    auto name = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    name->setPlaceholder("用户名/手机");
    auto password = std::make_shared<TextField>(Rect(10, 50, 200, 30));
    // A secure field shows one dot per character, six for this text, as the expected list shows.
    password->setSecureTextEntry(true);
    password->setText("secret");
    auto login = Button::make(ButtonType::Custom, Rect(10, 90, 200, 30));
    login->setTitle("登 录");
    auto hiddenPanel = std::make_shared<View>(Rect(0, 300, 300, 100));
    auto hiddenButton = Button::make(ButtonType::Custom, Rect(0, 0, 100, 30));
    hiddenButton->setTitle("登 录");
    hiddenButton->setTag(42);
    // Hiding the panel hides its button, although the button itself is not hidden.
    hiddenPanel->setHidden(true);
    hiddenPanel->addSubview(hiddenButton);
    for (auto& v : std::vector<ViewPtr>{name, password, login}) panel->addSubview(v);
    stage.rootView().addSubview(title);
    stage.rootView().addSubview(panel);
    stage.rootView().addSubview(hiddenPanel);

    // Texts come in tree order, back to front, and the empty name field contributes its
    // placeholder.
    EXPECT_EQ(vorntest::visibleTexts(),
              (std::vector<std::string>{"title", "用户名/手机", "\u2022\u2022\u2022\u2022\u2022\u2022", "登 录"}));
    EXPECT_EQ(vorntest::findByText<TextField>("用户名/手机"), name.get());
    EXPECT_EQ(vorntest::findByText<TextField>("secret"), password.get()) << "found by its text, not its dots";
    EXPECT_EQ(vorntest::findButton("登 录"), login.get()) << "the hidden one does not count";
    EXPECT_EQ(vorntest::findByTag<Button>(42), hiddenButton.get()) << "tags find hidden views too";
    // A hidden match for the tag cannot be tapped.
    EXPECT_FALSE(vorntest::tapTag(42));
    // Only the dots of the secure field are visible, not its text.
    EXPECT_FALSE(vorntest::isTextVisible("secret"));
}

TEST(ViewQueries, ATapGoesWhereTheFingerLandsEvenWhenAViewCoversTheTarget) {
    vorntest::TestWindow stage;
    int taps = 0;
    auto button = Button::make(ButtonType::Custom, Rect(50, 50, 100, 40));
    button->setTitle("go");
    button->addTarget(
        nullptr, "go", [&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    stage.rootView().addSubview(button);
    ASSERT_TRUE(vorntest::tapButton("go"));

    // A plain view over the top 200 points, added last so it lies in front of the button.
    auto cover = std::make_shared<View>(Rect(0, 0, 375, 200));
    stage.rootView().addSubview(cover);
    auto result = vorntest::tapButton("go");
    EXPECT_FALSE(result);
    // The message of the failed result names the class the tap would reach instead.
    EXPECT_NE(std::string(result.message()).find("would reach View"), std::string::npos) << result.message();
    // The blocked tap never reached the button, so the count stays at one.
    EXPECT_EQ(taps, 1);
}

}  // namespace
