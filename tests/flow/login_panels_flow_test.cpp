// A player at the native login panels against the stand-in account server: typing into the
// account panel and logging in, and, after a logout, logging in again as the account the
// log-in-again panel shows once the shown one was deleted from the list.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/me_drop_down.h"
#include "flow/account_stage.h"
#include "maker/account_server.h"
#include "platform/views/button.h"
#include "platform/views/table_view.h"
#include "support/view_queries.h"

using flowtest::AccountStage;
using maker::md5Hex;

namespace {

// Taps through the start screen to the account panel, types the name and password, taps "登 录".
::testing::AssertionResult logInThroughTheAccountPanel(AccountStage& stage, const std::string& name,
                                                       const std::string& password) {
    tarnuVc& tarnu = stage.tarnu();
    if (!tarnu.vnLoginView->isVisible()) {
        if (auto opened = stage.openAccountPanel(); !opened) return opened;
    }
    tarnu.txt_Name->setText("");
    tarnu.txt_Pwd->setText("");
    if (auto typed = vorntest::typeInto(*tarnu.txt_Name, name); !typed) return typed;
    if (auto typed = vorntest::typeInto(*tarnu.txt_Pwd, password); !typed) return typed;
    if (auto tapped = vorntest::tapButton("登 录"); !tapped) return tapped;
    if (!stage.settleReply()) return ::testing::AssertionFailure() << "no reply";
    return ::testing::AssertionSuccess();
}

void expectInTheGame(AccountStage& stage, const std::string& user, std::size_t loads) {
    tarnuVc& tarnu = stage.tarnu();
    ASSERT_EQ(stage.loadCount(), loads) << vorntest::topAlertMessage().value_or("");
    for (const auto& panel : {std::shared_ptr<platform::View>(tarnu.loginMainView), tarnu.otherLoginMainView,
                              tarnu.vnLoginView, tarnu.fastRegView, tarnu.mobileRegView, tarnu.historyLoginView})
        EXPECT_TRUE(!panel || !panel->isVisible());
    EXPECT_EQ(vorntest::keyWindow()->firstResponder(), nullptr);
    const std::string cookie = stage.lastCookieHeader().value_or("");
    EXPECT_NE(cookie.find("sns_user=" + user + ";"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("sns_auth="), std::string::npos) << cookie;
}

TEST(LoginPanelsFlow, TypedAccountLogsInAndReloadsThePage) {
    AccountStage stage;
    stage.accounts().addAccount("player1", md5Hex("secret1"));
    ASSERT_TRUE(stage.tarnu().loginMainView->isVisible());

    ASSERT_TRUE(logInThroughTheAccountPanel(stage, "player1", "secret1"));
    const std::vector<maker::RecordedRequest> sent = stage.accountRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/Mobileapp/Login");
    EXPECT_EQ(sent[0].queryValue("username"), "player1");
    EXPECT_EQ(sent[0].queryValue("password"), md5Hex("secret1"));
    expectInTheGame(stage, "player1", 2);
    EXPECT_EQ(stage.tarnu().currentuser, "player1");
}

TEST(LoginPanelsFlow, LogInAgainUsesTheNameShownAfterADeletion) {
    AccountStage stage;
    stage.accounts().addAccount("player1", md5Hex("secret1"));
    stage.accounts().addAccount("player2", md5Hex("secret2"));
    tarnuVc& tarnu = stage.tarnu();

    // Both accounts are saved by logging in with each; the last one is shown after the logout.
    ASSERT_TRUE(logInThroughTheAccountPanel(stage, "player1", "secret1"));
    expectInTheGame(stage, "player1", 2);
    ASSERT_TRUE(stage.client().page().postMessage("vnLogout", nullptr));
    stage.client().drain();
    ASSERT_TRUE(tarnu.historyLoginView->isVisible());
    ASSERT_TRUE(vorntest::tapTag(107));
    ASSERT_TRUE(logInThroughTheAccountPanel(stage, "player2", "secret2"));
    expectInTheGame(stage, "player2", 3);
    ASSERT_TRUE(stage.client().page().postMessage("vnLogout", nullptr));
    stage.client().drain();
    ASSERT_TRUE(tarnu.historyLoginView->isVisible());
    ASSERT_EQ(tarnu.historyName->currentTitle(), "player2");

    // The shown account is deleted from the list; the button now shows the other one.
    ASSERT_TRUE(vorntest::tapTag(1004));
    stage.client().runLoop().advance(MeDropDown::kAnimationSeconds);
    ASSERT_TRUE(tarnu.dropDown);
    platform::Button* remove = nullptr;  // the row's delete button, the one with an image
    for (const auto& cell : tarnu.dropDown->table()->visibleCells()) {
        if (cell->textLabel()->text() != "player2") continue;
        for (const auto& view : cell->contentView()->subviews()) {
            auto* button = dynamic_cast<platform::Button*>(view.get());
            if (button && button->image()) remove = button;
        }
    }
    ASSERT_TRUE(remove);
    ASSERT_TRUE(vorntest::tap(*remove));
    ASSERT_TRUE(vorntest::tapTag(1004));  // close the list
    ASSERT_EQ(tarnu.historyName->currentTitle(), "player1");

    ASSERT_TRUE(vorntest::tapButton("登 录"));
    ASSERT_TRUE(stage.settleReply());
    const maker::RecordedRequest sent = stage.accountRequests().back();
    EXPECT_EQ(sent.path, "/Mobileapp/historyLogin");
    EXPECT_EQ(sent.queryValue("username"), "player1");
    EXPECT_EQ(sent.queryValue("pwd"), md5Hex("secret1"));
    expectInTheGame(stage, "player1", 4);
    EXPECT_EQ(stage.client().context().userDefaults().object("dicUsers"),
              nlohmann::json({{"player1", md5Hex("secret1")}}));
}

}  // namespace
