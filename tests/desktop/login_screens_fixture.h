#pragma once
// The client in the desktop window with the login screens on top of the game page, and the player's
// hands on them: clicks through the window's input and typing through the field editor. The
// stand-in's account, guest and phone endpoints share one set of accounts the test can seed.
//
//     LoginScreensTest: accounts.addAccount("player1", maker::md5Hex("secret"));
//     startLoggedOut();
//     ASSERT_TRUE(clickTag(kOtherWaysTag));
#include <memory>
#include <string>

#include <gtk/gtk.h>

#include "client_fixture.h"
#include "maker/account_endpoints.h"
#include "platform/views/text_field.h"
#include "support/login_tags.h"
#include "support/view_queries.h"

namespace desktoptest {

using vorntest::kAccountLoginTag;
using vorntest::kGuestLoginTag;
using vorntest::kOtherWaysTag;

class LoginScreensTest : public ClientTest {
protected:
    // The page has loaded under the start screen.
    void startLoggedOut() {
        start();
        ASSERT_TRUE(waitForReports("load"));
        ASSERT_TRUE(tarnu().loginMainView && tarnu().loginMainView->isVisible());
    }

    // Clicks the middle of the view through the window, once it has come to rest (a panel raised
    // above the keyboard moves for a moment) and nothing covers it there.
    ::testing::AssertionResult clickThrough(platform::View& view) {
        if (!waitFor([&] { return atRest(view); }))
            return ::testing::AssertionFailure() << "the view never came to rest";
        session->renderer().refresh();
        if (!view.isVisible()) return ::testing::AssertionFailure() << "the view to click is not visible";
        const platform::Point middle = platform::gtk::windowFrameOf(view).center();
        platform::View* hit = view.window() ? view.window()->hitTest(middle) : nullptr;
        if (!hit || !hit->isDescendantOf(&view))
            return ::testing::AssertionFailure() << "another view lies over the one to click";
        if (!session->renderer().clickAt(middle)) return ::testing::AssertionFailure() << "the click reached no view";
        session->renderer().refresh();
        return ::testing::AssertionSuccess();
    }
    // Whether no animation moves the view or one of its ancestors.
    static bool atRest(const platform::View& view) {
        for (const platform::View* at = &view; at; at = at->superview())
            if (at->presentationFrame() != at->frame()) return false;
        return true;
    }
    ::testing::AssertionResult clickTag(long tag) {
        platform::View* view = vorntest::findByTag(tag, tarnu().view().get());
        if (!view) return ::testing::AssertionFailure() << "no view with tag " << tag;
        return clickThrough(*view);
    }
    ::testing::AssertionResult clickButton(const std::string& title, platform::View* root = nullptr) {
        platform::Button* button = vorntest::findButton(title, root);
        if (!button) return ::testing::AssertionFailure() << "no visible button " << title;
        return clickThrough(*button);
    }

    // Clicks the field, then types the text into the entry the window shows over it.
    ::testing::AssertionResult typeInto(platform::TextField& field, const std::string& text) {
        if (auto clicked = clickThrough(field); !clicked) return clicked;
        if (session->renderer().fieldEditor().field() != &field)
            return ::testing::AssertionFailure() << "the click did not open the field for typing";
        int position = -1;
        gtk_editable_insert_text(GTK_EDITABLE(session->renderer().fieldEditor().widget()), text.c_str(), -1, &position);
        if (field.text() != text) return ::testing::AssertionFailure() << "the field holds \"" << field.text() << '"';
        return ::testing::AssertionSuccess();
    }

    // From the start screen through the other ways to the account-login panel.
    ::testing::AssertionResult openAccountPanel() {
        if (auto clicked = clickTag(kOtherWaysTag); !clicked) return clicked;
        if (auto clicked = clickTag(kAccountLoginTag); !clicked) return clicked;
        if (!tarnu().vnLoginView || !tarnu().vnLoginView->isVisible())
            return ::testing::AssertionFailure() << "the account-login panel did not show";
        return ::testing::AssertionSuccess();
    }

    // From the start screen: the account-login panel, the name and password typed, "登 录" clicked.
    ::testing::AssertionResult logInWith(const std::string& name, const std::string& password) {
        if (auto opened = openAccountPanel(); !opened) return opened;
        if (auto typed = typeInto(*tarnu().txt_Name, name); !typed) return typed;
        if (auto typed = typeInto(*tarnu().txt_Pwd, password); !typed) return typed;
        return clickButton("登 录", tarnu().vnLoginView.get());
    }

    maker::AccountEndpoints accountServer = maker::registerAccountEndpoints(server());
    maker::AccountServer& accounts = *accountServer.accounts;
};

}  // namespace desktoptest
