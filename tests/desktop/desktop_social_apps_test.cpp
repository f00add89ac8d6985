// The desktop's stand-ins of the other apps: one dialog at a time over the client's window, each
// answer back in the application as the SDK's response address, and a closed dialog is a cancel.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "desktop_stage.h"
#include "platform/gtk/session/desktop_session.h"
#include "social_dialog_press.h"
#include "support/opened_urls.h"

namespace {

using vorntest::OpenedUrls;

// Each case gets a presented desktop session whose application delegate records every address
// opened back into it, with a WeChat app registered under a fixed id.
class SocialAppDialogs : public desktoptest::SessionStage {
protected:
    SocialAppDialogs() {
        session = std::make_unique<platform::gtk::DesktopSession>(desktopOptions(), "social apps test");
        // The delegate is set before any request is made, so every answer a dialog sends back is
        // caught in `opened`.
        session->context().application().setDelegate(opened);
        session->present();
        session->context().weChat().registerApp("wx0123456789abcdef", "VornTarnu");
    }

    platform::gtk::DesktopSocialApps& apps() { return session->socialApps(); }
    // openDialog() is dereferenced without a check, so every caller asserts first that a dialog is
    // open.
    platform::gtk::SocialAppDialog& dialog() { return *apps().openDialog(); }
    ::testing::AssertionResult press(const std::string& title) {
        // Hands the button title to pressDialogButton together with this session's run loop.
        return desktoptest::pressDialogButton(apps(), runLoop(), title);
    }
    std::string dialogTitle() { return gtk_window_get_title(GTK_WINDOW(dialog().window())); }

    std::shared_ptr<OpenedUrls> opened = std::make_shared<OpenedUrls>();
};

// Three requests are made back to back: a WeChat authorization, a WeChat share to the timeline and
// a QQ news share. Only the first opens a dialog, and the other two wait their turn, so the count
// is 2.
TEST_F(SocialAppDialogs, RequestsWaitTheirTurnAndEachAnswerReturnsToTheApplication) {
    platform::LaunchContext& launch = session->context();
    ASSERT_TRUE(launch.weChat().isWXAppInstalled());
    // The QQ login object is made now but used only at the end, for a dialog left open when the
    // session ends.
    auto qqLogin = std::make_unique<platform::QqOAuth>(launch.qq(), "100200300", nullptr);
    ASSERT_TRUE(launch.weChat().sendReq(platform::WeChatAuthRequest{"snsapi_userinfo", "s1"}));
    platform::WeChatSendMessageRequest moments;
    moments.scene = platform::kWeChatSceneTimeline;
    moments.message = {"<b>Title</b>", "Desc", nullptr, "http://www.vorn.localhost/?a=1&b=2"};
    ASSERT_TRUE(launch.weChat().sendReq(moments));
    ASSERT_EQ(launch.qq().sendNews({"http://l/", "QQ title", "QQ desc", "http://l/i.png"}), platform::kQqSendSent);

    ASSERT_NE(apps().openDialog(), nullptr);
    EXPECT_EQ(apps().waitingCount(), 2u);
    EXPECT_EQ(dialogTitle(), "WeChat");
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog().window())), GTK_WINDOW(session->window().window()));
    EXPECT_EQ(dialog().texts(), (std::vector<std::string>{"authorize", "scope: snsapi_userinfo"}));
    ASSERT_TRUE(press("grant"));

    ASSERT_NE(apps().openDialog(), nullptr) << "the next request shows once the first is answered";
    // The markup in the title comes back unchanged among the texts, so the dialog treats it as
    // text.
    EXPECT_EQ(dialog().texts(),
              (std::vector<std::string>{"share to moments", "title: <b>Title</b>", "description: Desc",
                                        "link: http://www.vorn.localhost/?a=1&b=2"}))
        << "shown as plain text";
    ASSERT_TRUE(press("send"));

    ASSERT_NE(apps().openDialog(), nullptr);
    EXPECT_EQ(dialogTitle(), "QQ");
    EXPECT_EQ(dialog().texts().front(), "share to QQ");
    // Closing the window answers the QQ request as a cancel; with no request left waiting, no
    // dialog follows.
    gtk_window_close(GTK_WINDOW(dialog().window()));  // the player closes it: a cancel
    EXPECT_EQ(apps().openDialog(), nullptr);

    // Answers reach the application later through the run loop, so the test runs the loop for up
    // to 30 seconds until three have arrived.
    ASSERT_TRUE(launch.runLoop().runUntil([&] { return opened->urls.size() >= 3; }, 30));
    // The answers come back in request order: the authorization with code "desktop-code-1" and
    // state "s1", the send with code 0, then the QQ share response carrying "-4" for the closed
    // dialog.
    EXPECT_EQ(opened->urls, (std::vector<std::string>{
                                launch.weChat().responseUrl(platform::WeChatAuthResponse{0, "desktop-code-1", "s1"}),
                                launch.weChat().responseUrl(platform::WeChatSendMessageResponse{0}),
                                launch.qq().shareResponseUrl({platform::kQqResponseSendMessage, "-4", std::nullopt}),
                            }));

    // A launch that ends with a dialog open takes the dialog along.
    ASSERT_TRUE(qqLogin->authorize({"get_user_info"}, false));
    ASSERT_NE(apps().openDialog(), nullptr);
    gpointer window = dialog().window();
    // The weak pointer is cleared once the dialog's window is finalized, which shows whether
    // ending the session destroys it.
    g_object_add_weak_pointer(G_OBJECT(window), &window);
    qqLogin.reset();
    session.reset();
    EXPECT_EQ(window, nullptr) << "the dialog's window is gone";
}

}  // namespace
