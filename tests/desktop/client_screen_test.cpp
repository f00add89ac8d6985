// What the window paints of the client: nothing while nothing on screen moves, and the field being
// edited in its place among the panels, under whatever covers it.
#include <algorithm>

#include <gtk/gtk.h>

#include "login_screens_fixture.h"
#include "maker/account_server.h"
#include "support/view_queries.h"

using namespace desktoptest;
using platform::Rect;

namespace {

TEST_F(LoginScreensTest, IdleAfterTheLoadTheWindowPaintsNothingUntilThePlayerActs) {
    startLoggedOut();
    ASSERT_TRUE(waitForPagePainted());
    idle(1);

    // The page's own frames are the engine's affair; the native views' are counted here.
    platform::gtk::ViewRenderer& renderer = session->renderer();
    const auto paints = renderer.paintCount(), requests = renderer.frameRequests();
    idle(3);
    EXPECT_EQ(renderer.paintCount(), paints) << "the views were painted again with nothing changed";
    EXPECT_EQ(renderer.frameRequests(), requests);
    EXPECT_FALSE(renderer.followsFrameClock());

    // A click on "other ways", delivered on the loop as the window's input is, changes the screen.
    platform::View* otherWays = vorntest::findByTag(kOtherWaysTag, tarnu().view().get());
    ASSERT_TRUE(otherWays);
    context().runLoop().post([&] { click(*otherWays); });
    EXPECT_TRUE(waitFor([&] { return renderer.paintCount() > paints; }, 5)) << "the click's change never showed";
}

Rect overlap(Rect a, Rect b) {
    const double x = std::max(a.x(), b.x()), y = std::max(a.y(), b.y());
    return Rect(x, y, std::max(0.0, std::min(a.maxX(), b.maxX()) - x), std::max(0.0, std::min(a.maxY(), b.maxY()) - y));
}

// The pixels of `area` that differ between two pictures.
int differingPixels(const PngPixels& one, const PngPixels& other, Rect area) {
    int differing = 0;
    for (int y = static_cast<int>(area.y()); y < area.maxY(); ++y)
        for (int x = static_cast<int>(area.x()); x < area.maxX(); ++x)
            if (!one.at(x, y).near(other.at(x, y), 0)) ++differing;
    return differing;
}

TEST_F(LoginScreensTest, AnAlertOverTheFieldBeingEditedCoversTheFieldsEditor) {
    accounts.addAccount("player1", maker::md5Hex("secret 1"));
    startLoggedOut();
    // A phone's keyboard raises the panel until the alert's box lies over the password.
    context().application().keyboard().setHeight(216);
    ASSERT_TRUE(logInWith("player1", "wrong"));
    ASSERT_TRUE(waitFor([] { return vorntest::topAlert() != nullptr; }));
    EXPECT_EQ(vorntest::topAlertMessage(), maker::kWrongPasswordInfo);
    platform::gtk::ViewRenderer& renderer = session->renderer();
    ASSERT_TRUE(waitFor([&] { return !renderer.followsFrameClock(); })) << "the alert never came to rest";
    ASSERT_EQ(renderer.fieldEditor().field(), tarnu().txt_Pwd.get()) << "the password is still being edited";

    const Rect editor = renderer.fieldEditor().placement();
    const Rect box = platform::gtk::windowFrameOf(*vorntest::topAlert()->box());
    const Rect covered = overlap(editor, box);
    ASSERT_GT(covered.width() * covered.height(), 0) << "the alert's box lies over the password's text";

    // Typing goes on into the password under the alert: nothing of it shows through the box.
    const PngPixels before = picture();
    int position = -1;
    gtk_editable_insert_text(GTK_EDITABLE(renderer.fieldEditor().widget()), "12345678", -1, &position);
    ASSERT_EQ(tarnu().txt_Pwd->text(), "wrong12345678");
    const PngPixels after = picture();
    EXPECT_EQ(differingPixels(before, after, covered), 0) << "the masked password crosses the alert";

    // Once the alert is gone, the typed dots show in the field.
    ASSERT_TRUE(clickButton("取消", vorntest::topAlert()));
    ASSERT_TRUE(waitFor([] { return vorntest::topAlert() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return !renderer.followsFrameClock(); }));
    ASSERT_EQ(renderer.fieldEditor().field(), tarnu().txt_Pwd.get());
    EXPECT_GT(differingPixels(after, picture(), covered), 20) << "the editor shows where nothing covers it";
}

}  // namespace
