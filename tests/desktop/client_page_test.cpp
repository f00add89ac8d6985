// The game page and the client on the desktop: the bridge both ways, logout, the page's dialogs
// answered on the native panels, and a lost page process.
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "client_fixture.h"
#include "platform/gtk/web/gtk_web_view.h"
#include "support/view_queries.h"

using namespace desktoptest;

namespace {

class ClientPage : public ClientTest {
protected:
    // Waits for the page's dialog on a native alert and clicks the button of that title.
    ::testing::AssertionResult answerDialog(const std::string& button) {
        // Each step fails with its own message, so a failed answer tells whether the alert never
        // came up, lacked the button, or never received the click.
        if (!waitFor([] { return vorntest::topAlert() != nullptr; }))
            return ::testing::AssertionFailure() << "no alert came up";
        platform::Button* found = vorntest::findButton(button, vorntest::topAlert());
        if (!found) return ::testing::AssertionFailure() << "the alert has no button " << button;
        if (!click(*found)) return ::testing::AssertionFailure() << "the click did not reach " << button;
        return ::testing::AssertionSuccess();
    }
};

// The page's ios_getCookie post must come back as a getAuth report of the url-encoded auth, a bar,
// then the uid.
TEST_F(ClientPage, GetCookieIsAnsweredByRunningThePagesGetAuth) {
    startLoggedIn();
    runInPage("post('ios_getCookie', null)");
    ASSERT_TRUE(waitForReports("getAuth"));
    EXPECT_EQ(lastReport("getAuth"), "a%2Bb%2Fc%3D|1001");
}

TEST_F(ClientPage, LogoutFromThePageClearsTheStoredLoginAndShowsTheLoginScreens) {
    startLoggedIn();
    runInPage("post('vnLogout', null)");
    // Only the removal of sns_auth is waited for; the uid and cookie checks after it rely on the
    // client clearing them in the same step.
    ASSERT_TRUE(waitFor([&] { return !context().userDefaults().string("sns_auth"); }));
    EXPECT_FALSE(context().userDefaults().string("sns_uid"));
    EXPECT_EQ(context().userDefaults().string("cookie"), "0");
    EXPECT_TRUE(tarnu().loginMainView->isVisible());
    // A single request to the game page path means the login screens came up without the page
    // being loaded again.
    EXPECT_EQ(server().requestsTo(kGamePagePath).size(), 1u) << "the page is not reloaded";

    // The next launch finds no login either.
    session.reset();
    // Resetting the session before building a fresh LaunchContext from the same options checks
    // that the removal reached what the next launch reads, not only the running session's copy.
    platform::LaunchContext next(platform::gtk::makeDesktopParts(options()));
    EXPECT_FALSE(next.userDefaults().string("sns_auth"));
}

TEST_F(ClientPage, ThePagesDialogsAreAnsweredOnNativePanels) {
    startLoggedIn();
    // The page must be painted first, because the alert's dimming is judged by sampling the
    // picture at (4, 300) against kPageColour.
    ASSERT_TRUE(waitForPagePainted());

    runInPage("askConfirm()");
    ASSERT_TRUE(waitFor([] { return vorntest::topAlert() != nullptr; }));
    EXPECT_EQ(vorntest::topAlertTitle(), "提示");
    EXPECT_EQ(vorntest::topAlertMessage(), "确定要继续吗?");
    EXPECT_EQ(vorntest::topAlertButtons(), (std::vector<std::string>{"取消", "确认"}));
    EXPECT_FALSE(picture().at(4, 300).near(kPageColour)) << "the alert dims the page";
    ASSERT_TRUE(answerDialog("确认"));
    // The confirm count is cumulative: 1 after this dialog and 2 after the next one, whose cancel
    // makes the page report false.
    ASSERT_TRUE(waitForReports("confirm", 1));
    EXPECT_EQ(lastReport("confirm"), true);

    runInPage("askConfirm()");
    ASSERT_TRUE(answerDialog("取消"));
    ASSERT_TRUE(waitForReports("confirm", 2));
    EXPECT_EQ(lastReport("confirm"), false);

    // The prompt's field is typed into through the window, then "完成" hands its text to the page.
    runInPage("askPrompt()");
    ASSERT_TRUE(waitFor([] { return vorntest::topAlert() != nullptr; }));
    EXPECT_EQ(vorntest::topAlertTitle(), "请输入名字");
    ASSERT_EQ(vorntest::topAlert()->textFields().size(), 1u);
    platform::TextField& field = *vorntest::topAlert()->textFields()[0];
    EXPECT_EQ(field.text(), "玩家");
    // Clicking the field and refreshing the renderer moves the native field editor onto it; the
    // assert checks this before text goes straight into the editor's GTK widget.
    click(field);
    session->renderer().refresh();
    ASSERT_EQ(session->renderer().fieldEditor().field(), &field);
    int position = -1;
    // A position of -1 inserts at the end, so the page gets the default text followed by the typed
    // text.
    gtk_editable_insert_text(GTK_EDITABLE(session->renderer().fieldEditor().widget()), "一号", -1, &position);
    ASSERT_TRUE(answerDialog("完成"));
    ASSERT_TRUE(waitForReports("prompt"));
    EXPECT_EQ(lastReport("prompt"), "玩家一号");

    runInPage("askAlert()");
    ASSERT_TRUE(waitFor([] { return vorntest::topAlert() != nullptr; }));
    EXPECT_EQ(vorntest::topAlertMessage(), "示例提示");
    ASSERT_TRUE(answerDialog("确认"));
    ASSERT_TRUE(waitForReports("alert"));
    // The alert is already gone once the page has reported its answer.
    EXPECT_FALSE(vorntest::topAlert());
}

TEST_F(ClientPage, ALostPageProcessReloadsThePage) {
    startLoggedIn();
    // Killing the page process makes the client load the page again, shown by a second load report
    // and a second game page request.
    session->webView()->terminateWebProcess();
    ASSERT_TRUE(waitForReports("load", 2));
    const auto requests = server().requestsTo(kGamePagePath);
    ASSERT_EQ(requests.size(), 2u);
    // Equal Cookie headers on both requests show the reload sent the same login.
    EXPECT_EQ(requests[1].header("Cookie"), requests[0].header("Cookie")) << "the reload keeps the login";
}

}  // namespace
