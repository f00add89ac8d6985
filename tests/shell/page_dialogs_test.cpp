// The page's alert, confirm and prompt dialogs: native alerts with fixed titles and buttons, and
// an answer handed to the page exactly once, also when no dialog can be shown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/views/alert_panel.h"
#include "platform/views/view_controller.h"
#include "shell_stage.h"
#include "support/view_queries.h"

namespace {

using Buttons = std::vector<std::string>;
using shelltest::ShellStage;

// A stage logged in with one sns_auth value. dialog() reads the page's record of a dialog by the
// index that runAlert, runConfirm or runPrompt returned, using at(), so an index the page never
// issued throws. frame() makes the main frame the asker.
struct DialogStage : ShellStage {
    DialogStage() : ShellStage(nlohmann::json{{"sns_auth", "t"}}) {}
    const platform::headless::HeadlessWebView::Dialog& dialog(std::size_t index) { return page().dialogs().at(index); }
    platform::FrameInfo frame() { return page().mainFrame(); }
};

TEST(PageDialogs, AlertShowsTheMessageUnderTheFixedTitle) {
    // Run once with a message and once with an empty one; value_or("") lets an absent message and
    // an empty message both match the empty case.
    for (const std::string message : {"金币不足", ""}) {
        DialogStage stage;
        const std::size_t index = stage.page().runAlert(message, stage.frame());
        stage.drain();
        EXPECT_EQ(vorntest::topAlertTitle(), "提示");
        EXPECT_EQ(vorntest::topAlertMessage().value_or(""), message);
        EXPECT_EQ(vorntest::topAlertButtons(), Buttons{"确认"});
        // Until the button is pressed and the stage drained, the page must not have had its
        // answer.
        EXPECT_FALSE(stage.dialog(index).answered);
        ASSERT_TRUE(vorntest::answerAlert("确认"));
        stage.drain();
        EXPECT_TRUE(stage.dialog(index).answered);
        EXPECT_EQ(vorntest::topAlert(), nullptr);
        EXPECT_TRUE(stage.page().contractViolations().empty());
    }
}

TEST(PageDialogs, ConfirmAnswersFalseForCancelAndTrueForConfirm) {
    // Each pair is the button pressed and the answer the page must get: 取消 gives false, 确认 gives
    // true.
    for (const auto& [button, answer] : {std::pair{"取消", false}, std::pair{"确认", true}}) {
        DialogStage stage;
        const std::size_t index = stage.page().runConfirm("确定退出?", stage.frame());
        stage.drain();
        EXPECT_EQ(vorntest::topAlertTitle(), "提示");
        EXPECT_EQ(vorntest::topAlertMessage(), "确定退出?");
        ASSERT_TRUE(vorntest::answerAlert(button));
        stage.drain();
        EXPECT_TRUE(stage.dialog(index).answered) << button;
        EXPECT_EQ(stage.dialog(index).confirmed, answer) << button;
        EXPECT_TRUE(stage.page().contractViolations().empty());
    }
}

TEST(PageDialogs, PromptAnswersTheFieldsTextAndNeverNull) {
    struct Case {
        std::optional<std::string> defaultText;
        std::optional<std::string> typed;
        std::string answer;
    };
    // The answer is the typed text if any, else the default, else "". For example, default 默认 with
    // nothing typed answers 默认; no default and nothing typed answers "", not an absent value.
    const Case cases[] = {
        {"默认", std::nullopt, "默认"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "abc", "abc"},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        DialogStage stage;
        const std::size_t index = stage.page().runPrompt("昵称", c.defaultText, stage.frame());
        stage.drain();
        platform::AlertPanel* alert = vorntest::topAlert();
        ASSERT_NE(alert, nullptr);
        // The prompt's own text becomes the title, so the message is expected to be empty or
        // absent.
        EXPECT_EQ(alert->title(), "昵称");
        EXPECT_EQ(alert->message().value_or(""), "");
        EXPECT_EQ(vorntest::topAlertButtons(), Buttons{"完成"});
        ASSERT_EQ(alert->textFields().size(), 1u);
        EXPECT_EQ(alert->textFields()[0]->text(), c.defaultText.value_or(""));
        if (c.typed) {
            ASSERT_TRUE(vorntest::typeInto(*alert->textFields()[0], *c.typed));
        }
        ASSERT_TRUE(vorntest::answerAlert("完成"));
        stage.drain();
        ASSERT_TRUE(stage.dialog(index).answered);
        EXPECT_EQ(stage.dialog(index).text, c.answer);
        EXPECT_TRUE(stage.page().contractViolations().empty());
    }
}

TEST(PageDialogs, DialogThatCannotBeShownIsStillAnsweredOnce) {
    DialogStage stage;
    // Something else is presented already (a share composer, say): no alert can go over it.
    auto other = std::make_shared<platform::ViewController>();
    ASSERT_TRUE(stage.tarnu().presentViewController(other, false));
    stage.drain();

    const std::size_t alert = stage.page().runAlert("a", stage.frame());
    const std::size_t confirm = stage.page().runConfirm("c", stage.frame());
    const std::size_t prompt = stage.page().runPrompt("p", "default", stage.frame());
    stage.drain();

    // Each dialog is answered without a button press. The confirm gets false, and the prompt gets
    // "" even though its default was "default".
    EXPECT_TRUE(stage.dialog(alert).answered);
    EXPECT_TRUE(stage.dialog(confirm).answered);
    EXPECT_EQ(stage.dialog(confirm).confirmed, false);
    EXPECT_TRUE(stage.dialog(prompt).answered);
    EXPECT_EQ(stage.dialog(prompt).text, "");
    EXPECT_TRUE(stage.page().contractViolations().empty());
    // The earlier controller is still the presented one: no alert replaced it.
    EXPECT_EQ(stage.tarnu().presentedViewController(), other.get());
}

}  // namespace
