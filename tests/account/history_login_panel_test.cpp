// The log-in-again panel: the last account on the name button, the saved-account drop-down
// (choose, delete, toggle) and the way to the account panel and back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/me_drop_down.h"
#include "panel_stage.h"
#include "platform/launch/launch_context.h"
#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/table_view.h"
#include "support/view_queries.h"

using paneltest::PanelStage;
using platform::Button;
using platform::Rect;

namespace {

// Geometry of the rows on the log-in-again panel: the same left edge, width and height as the
// account form's fields.
constexpr double kRowX = 30.7748, kRowWidth = 254.4505, kRowHeight = 38.1676;

// Saved accounts map names to values as stored under "dicUsers"; nlohmann::json keeps object keys
// sorted, which gives the alice, bob, carol row order checked below.
const nlohmann::json kThreeAccounts = {{"alice", "a1"}, {"bob", "b2"}, {"carol", "c3"}};

// Texts of the rows the list's table is showing, in the order visibleCells gives them.
std::vector<std::string> rows(const MeDropDown& list) {
    std::vector<std::string> texts;
    for (const auto& cell : list.table()->visibleCells()) texts.push_back(cell->textLabel()->text());
    return texts;
}

// The row's select button, or its delete button (the one with an image).
Button* rowButton(const MeDropDown& list, const std::string& name, bool deleteButton) {
    for (const auto& cell : list.table()->visibleCells()) {
        if (cell->textLabel()->text() != name) continue;
        for (const auto& view : cell->contentView()->subviews()) {
            auto* button = dynamic_cast<Button*>(view.get());
            if (button && (button->image() != nullptr) == deleteButton) return button;
        }
    }
    return nullptr;
}

// Opens the list with a tap on the name button and lets it unfold.
MeDropDown& openList(PanelStage& stage) {
    // Tag 1004 is the name button; advancing the clock by the list's animation time lets it unfold
    // to full height before frames are measured.
    EXPECT_TRUE(vorntest::tapTag(1004));
    stage.advance(MeDropDown::kAnimationSeconds);
    EXPECT_TRUE(stage.tarnu().dropDown);
    return *stage.tarnu().dropDown;
}

// The name button's title; an empty optional when the button has none.
std::optional<std::string> nameOnButton(PanelStage& stage) { return stage.tarnu().historyName->currentTitle(); }

// The saved accounts as written to user defaults, or null json when the key is absent.
nlohmann::json storedAccounts(PanelStage& stage) {
    return stage.context().userDefaults().object("dicUsers").value_or(nullptr);
}

TEST(HistoryLoginPanel, ShowsTheLastAccountAndTheOtherWays) {
    struct Case {
        bool weChat;
        std::vector<std::pair<long, std::string>> icons;  // tag, title; each 65 points right of the last
    };
    // Without WeChat, tag 108 is left out and QQ takes the second slot at 30.7748 + 65 = 95.7748;
    // with WeChat, QQ moves to 30.7748 + 130 = 160.7748.
    const std::vector<Case> cases = {{false, {{107, "账号"}, {109, "QQ"}}},
                                     {true, {{107, "账号"}, {108, "微信"}, {109, "QQ"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weChat ? "WeChat installed" : "no WeChat");
        // Whether WeChat is installed is a stage option, so each case builds its own stage.
        PanelStage stage({.weChatInstalled = c.weChat, .savedAccounts = {{"alice", "a1"}}, .currentUser = "alice"});
        stage.showLogInAgain();
        tarnuVc& tarnu = stage.tarnu();

        ASSERT_TRUE(tarnu.historyLoginView && tarnu.historyLoginView->isVisible());
        // The panel takes the account panel's frame and has no back button.
        EXPECT_EQ(tarnu.historyLoginView->frame(), tarnu.vnLoginView->frame());
        EXPECT_EQ(paneltest::backButton(*tarnu.historyLoginView), nullptr);
        EXPECT_TRUE(tarnu.loginMainView->isVisible());
        // The start screen stays visible as the background, with its buttons removed.
        EXPECT_TRUE(tarnu.loginMainView->subviews().empty());

        Button& name = *tarnu.historyName;
        EXPECT_EQ(name.currentTitle(), "alice");
        EXPECT_EQ(name.tag(), 1004);
        EXPECT_EQ(name.frame(), Rect(kRowX, 75.6474, kRowWidth, kRowHeight));
        ASSERT_FALSE(name.subviews().empty());
        auto* icon = dynamic_cast<platform::ImageView*>(name.subviews().back().get());
        ASSERT_TRUE(icon && icon->image());
        EXPECT_EQ(icon->image()->name(), "fastlogin_user_icon");
        EXPECT_NEAR(icon->frame().y(), (kRowHeight - 22.6942) / 2, 1e-9);
        // Tag 1003 is the arrow. Its top, 83.3841 − 75.6474 = 7.7367, centres it in the name row,
        // and its right edge, 252.5310 + 22.6942 = 275.2252, stands about ten points inside the
        // row's end at 285.2253.
        EXPECT_EQ(tarnu.historyLoginView->viewWithTag(1003)->frame(), Rect(252.5310, 83.3841, 22.6942, 22.6942));
        ASSERT_TRUE(vorntest::findButton("登 录"));
        EXPECT_EQ(vorntest::findButton("登 录")->frame(), Rect(kRowX, 127.8150, kRowWidth, kRowHeight));
        EXPECT_TRUE(vorntest::isTextVisible("使用其他账号登录"));

        double x = kRowX;
        for (const auto& [tag, title] : c.icons) {
            auto* button = dynamic_cast<Button*>(tarnu.historyLoginView->viewWithTag(tag));
            ASSERT_TRUE(button) << tag;
            EXPECT_EQ(button->frame(), Rect(x, 221.1502, 45, 70)) << tag;
            EXPECT_EQ(button->currentTitle(), title);
            x += 65;
        }
        if (!c.weChat) {
            EXPECT_EQ(tarnu.historyLoginView->viewWithTag(108), nullptr);
        }
    }
}

TEST(HistoryLoginPanel, ShownAgainOnlyRenamesTheButton) {
    PanelStage stage({.savedAccounts = {{"alice", "a1"}}, .currentUser = "alice"});
    stage.showLogInAgain();
    tarnuVc& tarnu = stage.tarnu();
    const auto panel = tarnu.historyLoginView;
    // The subview count after the first build; a second build would raise it.
    const std::size_t parts = panel->subviews().size();

    // The second pass sets no current user, and the button is then left without a name, compared
    // through value_or.
    for (const std::optional<std::string>& user : {std::optional<std::string>("bob"), std::optional<std::string>()}) {
        // The panel is hidden first, so each call must bring it back into view.
        panel->setHidden(true);
        tarnu.currentuser = user;
        stage.showLogInAgain();
        EXPECT_EQ(tarnu.historyLoginView, panel);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->subviews().size(), parts);
        EXPECT_EQ(nameOnButton(stage).value_or(""), user.value_or(""));
    }
}

TEST(HistoryLoginPanel, NameButtonAndArrowToggleTheSavedAccounts) {
    PanelStage stage({.savedAccounts = kThreeAccounts, .currentUser = "bob"});
    stage.showLogInAgain();
    tarnuVc& tarnu = stage.tarnu();

    MeDropDown& list = openList(stage);
    EXPECT_EQ(rows(list), (std::vector<std::string>{"alice", "bob", "carol"}));
    const Rect name = tarnu.historyName->frame();
    // The list hangs below the name button with the same x and width, its top at the button's maxY
    // and a height of 162 once open.
    EXPECT_EQ(list.frame(), Rect(name.x(), name.maxY(), name.width(), 162));
    EXPECT_EQ(list.superview(), tarnu.historyLoginView.get());
    EXPECT_EQ(list.delegate(), &tarnu);

    // A shared pointer is kept so the closed list can still be examined after the controller lets
    // go of it.
    const auto opened = tarnu.dropDown;
    // The arrow closes the list: its height drops to 0, its delegate is cleared and the
    // controller's pointer is reset. A second tap builds a new list instead of reopening the old
    // one.
    ASSERT_TRUE(vorntest::tapTag(1003));
    EXPECT_FALSE(tarnu.dropDown);
    EXPECT_EQ(opened->frame().height(), 0);
    EXPECT_EQ(opened->delegate(), nullptr);  // the closed list can no longer reach the controller

    ASSERT_TRUE(vorntest::tapTag(1003));
    ASSERT_TRUE(tarnu.dropDown);
    EXPECT_NE(tarnu.dropDown, opened);
    // The name button closes an open list just as the arrow does.
    ASSERT_TRUE(vorntest::tapTag(1004));
    EXPECT_FALSE(tarnu.dropDown);
}

TEST(HistoryLoginPanel, EmptySavedAccountsOpenAnEmptyList) {
    PanelStage stage({.currentUser = "alice"});
    stage.showLogInAgain();
    MeDropDown& list = openList(stage);
    EXPECT_TRUE(rows(list).empty());
    // With no saved accounts the list still unfolds to its full 162 points, holding no rows.
    EXPECT_EQ(list.frame().height(), 162);
}

TEST(HistoryLoginPanel, ChoosingANameMakesItTheCurrentUser) {
    PanelStage stage({.savedAccounts = kThreeAccounts, .currentUser = "bob"});
    stage.showLogInAgain();
    MeDropDown& list = openList(stage);
    // The select button is the row button without an image.
    ASSERT_TRUE(vorntest::tap(*rowButton(list, "carol", false)));
    EXPECT_EQ(nameOnButton(stage), "carol");
    EXPECT_EQ(stage.tarnu().currentuser, "carol");
    EXPECT_FALSE(stage.tarnu().dropDown);
    // Choosing a name changes only the current user; the stored accounts stay as they were.
    EXPECT_EQ(storedAccounts(stage), kThreeAccounts);
}

// The name on the button is the account "登 录" logs in, so the current user follows the button
// when the shown account is deleted, and is none once the last one is gone.
TEST(HistoryLoginPanel, DeletingTheShownAccountMovesTheCurrentUserWithTheButton) {
    PanelStage stage({.savedAccounts = kThreeAccounts, .currentUser = "bob"});
    stage.showLogInAgain();
    tarnuVc& tarnu = stage.tarnu();
    MeDropDown& list = openList(stage);

    // Deleting another account removes it from storage and leaves the current user alone.
    ASSERT_TRUE(vorntest::tap(*rowButton(list, "carol", true)));  // not the shown one
    EXPECT_EQ(tarnu.currentuser, "bob");
    EXPECT_EQ(nameOnButton(stage), "bob");
    EXPECT_EQ(storedAccounts(stage), (nlohmann::json{{"alice", "a1"}, {"bob", "b2"}}));

    // Deleting the shown bob moves both the button and the current user to alice, the one account
    // left.
    ASSERT_TRUE(vorntest::tap(*rowButton(list, "bob", true)));
    EXPECT_EQ(nameOnButton(stage), "alice");
    EXPECT_EQ(tarnu.currentuser, "alice");
    EXPECT_EQ(storedAccounts(stage), (nlohmann::json{{"alice", "a1"}}));
    EXPECT_EQ(tarnu.dropDown.get(), &list);  // the list stays open
    EXPECT_EQ(rows(list), std::vector<std::string>{"alice"});

    // Once the last account is gone the button has no name, the current user is none, and the
    // stored value is an empty object, not a missing key.
    ASSERT_TRUE(vorntest::tap(*rowButton(list, "alice", true)));
    EXPECT_EQ(nameOnButton(stage).value_or(""), "");
    EXPECT_EQ(tarnu.currentuser, std::nullopt);
    EXPECT_EQ(storedAccounts(stage), nlohmann::json::object());
    EXPECT_TRUE(tarnu.historyUsers.empty());
}

TEST(HistoryLoginPanel, AccountIconLeadsToTheAccountPanelAndBack) {
    PanelStage stage({.savedAccounts = kThreeAccounts, .currentUser = "bob"});
    stage.showLogInAgain();
    tarnuVc& tarnu = stage.tarnu();
    openList(stage);
    const auto list = tarnu.dropDown;

    // The open list lies over the icon row, so the button is pressed in code here.
    auto* account = dynamic_cast<platform::Control*>(tarnu.historyLoginView->viewWithTag(107));
    ASSERT_TRUE(account);
    // sendActions runs the button's TouchUpInside handlers directly, so the open list cannot catch
    // the touch.
    account->sendActions(platform::ControlEvent::TouchUpInside);
    // With historyflag set, back from the account panel returns to this panel, and the other-ways
    // panel stays hidden.
    EXPECT_TRUE(tarnu.historyflag);
    EXPECT_FALSE(tarnu.dropDown);
    EXPECT_EQ(list->frame().height(), 0);
    EXPECT_FALSE(tarnu.historyLoginView->isVisible());
    ASSERT_TRUE(tarnu.vnLoginView->isVisible());

    ASSERT_TRUE(vorntest::tap(*paneltest::backButton(*tarnu.vnLoginView)));
    EXPECT_FALSE(tarnu.vnLoginView->isVisible());
    EXPECT_TRUE(tarnu.historyLoginView->isVisible());
    EXPECT_FALSE(tarnu.otherLoginMainView->isVisible());

    // Tapped this time, with the list closed.
    ASSERT_TRUE(vorntest::tapTag(107));
    EXPECT_TRUE(tarnu.vnLoginView->isVisible());
    ASSERT_TRUE(vorntest::tap(*paneltest::backButton(*tarnu.vnLoginView)));
    EXPECT_TRUE(tarnu.historyLoginView->isVisible());

    // Another login way forgets where the account panel was opened from.
    ASSERT_TRUE(vorntest::tapTag(109));
    EXPECT_FALSE(tarnu.historyflag);
}

}  // namespace
