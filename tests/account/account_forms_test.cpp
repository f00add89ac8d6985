// The account-login and name-registration forms: how their fields are dressed, the eye buttons,
// the ways between the forms, and the checks that stop a login or a registration before it is sent.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config.h"
#include "panel_stage.h"
#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/text_field.h"
#include "support/view_queries.h"

using paneltest::PanelStage;
using platform::Rect;
using platform::TextField;

namespace {

// Frame values shared by the fields on the account and registration forms: left edge, width,
// height, and the side of the square icon set inside each field; the buttons below reuse kX, kW
// and kH.
constexpr double kX = 30.7748, kW = 254.4505, kH = 38.1676, kIcon = 22.6942;

// The account panel shown the way a player reaches it: other ways, then the account button.
void openAccountPanel() {
    // Tag 101 opens the other-ways panel, and tag 106 then opens the account panel from it, the
    // same route the start-screen tests take.
    ASSERT_TRUE(vorntest::tapTag(101));
    ASSERT_TRUE(vorntest::tapTag(106));
}

// Returns the first subview of the field's right view as a Button, or null when the field has no
// right view or that subview is not a Button.
platform::Button* eyeButton(TextField& field) {
    return field.rightView() ? dynamic_cast<platform::Button*>(field.rightView()->subviews().front().get()) : nullptr;
}

// All four login and registration fields must share frame, border, keyboard and left-icon styling,
// differing only in top, placeholder, secure entry, icon and font.
TEST(AccountForms, FieldsAreDressedAlike) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    struct Case {
        std::shared_ptr<TextField> field;
        double y;
        std::string placeholder;
        bool secure;
        std::string icon;
        platform::Font font;
    };
    // A freshly made TextField carries the platform's default font, which the two login fields
    // keep; only the registration fields switch to system font 14.
    const platform::Font platformDefault = TextField().font();
    // Each row holds the field, its top within its panel, the placeholder, whether entry is
    // secure, the left icon's image name and the expected font.
    const std::vector<Case> cases = {
        {tarnu.txt_Name, 79.0860, "用户名/手机", false, "login_user_icon", platformDefault},
        {tarnu.txt_Pwd, 132.2535, "密码", true, "login_pwd_icon", platformDefault},
        {tarnu.reg_txt_Name, 89.4015, "用户名", false, "login_user_icon", platform::Font::systemFont(14)},
        {tarnu.reg_txt_Pwd, 152.5691, "密 码", true, "login_pwd_icon", platform::Font::systemFont(14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeholder);
        ASSERT_TRUE(c.field);
        TextField& field = *c.field;
        EXPECT_EQ(field.frame(), Rect(kX, c.y, kW, kH));
        EXPECT_EQ(field.placeholder(), c.placeholder);
        EXPECT_EQ(field.secureTextEntry(), c.secure);
        EXPECT_EQ(field.font(), c.font);
        EXPECT_EQ(field.delegate(), &tarnu);
        EXPECT_EQ(field.borderStyle(), platform::TextBorderStyle::None);
        EXPECT_FALSE(field.autocorrection());
        EXPECT_EQ(field.autocapitalization(), platform::AutocapitalizationType::None);
        EXPECT_EQ(field.returnKeyType(), platform::ReturnKeyType::Done);
        EXPECT_EQ(field.clearButtonMode(), platform::ViewMode::WhileEditing);
        EXPECT_EQ(field.borderColor(), platform::Color::rgb255(197, 198, 200));
        EXPECT_EQ(field.borderWidth(), 1);
        // The corner radius is a third of the height: 38.1676 / 3 ≈ 12.7225, the same radius the
        // buttons use below.
        EXPECT_DOUBLE_EQ(field.cornerRadius(), kH / 3);
        EXPECT_TRUE(field.clipsToBounds());

        ASSERT_TRUE(field.leftView());
        EXPECT_EQ(field.leftViewMode(), platform::ViewMode::Always);
        // The left view is 60 points wide with the icon at x 20, centred vertically: (38.1676 −
        // 22.6942) / 2 = 7.7367.
        EXPECT_EQ(field.leftView()->frame().size, (platform::Size{60, kH}));
        ASSERT_EQ(field.leftView()->subviews().size(), 1u);
        auto* icon = dynamic_cast<platform::ImageView*>(field.leftView()->subviews().front().get());
        ASSERT_TRUE(icon && icon->image());
        EXPECT_EQ(icon->image()->name(), c.icon);
        EXPECT_EQ(icon->frame(), Rect(20, (kH - kIcon) / 2, kIcon, kIcon));
    }
    // Only the registration password fields get an eye button, which the next tests exercise.
    EXPECT_FALSE(tarnu.txt_Pwd->rightView());  // no eye on the login password
}

TEST(AccountForms, ButtonsAndTheWaysBetweenTheForms) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    openAccountPanel();
    const platform::Color blue = platform::Color::rgb255(31, 88, 205), grey = platform::Color::rgb255(168, 169, 170);
    struct Case {
        const char* title;
        Rect frame;
        platform::Color background;
    };
    // The two registration buttons split the login button's row with a 20-point gap: 30.7748 +
    // 117.2252 = 148, then 168 + 117.2252 = 285.2252, matching kX + kW.
    for (const Case& c :
         {Case{"登 录", Rect(kX, 185.4211, kW, kH), blue}, Case{"普通注册", Rect(kX, 238.5887, 117.2252, kH), grey},
          Case{"手机注册", Rect(168.0, 238.5887, 117.2252, kH), grey}}) {
        platform::Button* button = vorntest::findButton(c.title);
        ASSERT_TRUE(button) << c.title;
        EXPECT_EQ(button->frame(), c.frame) << c.title;
        EXPECT_EQ(button->backgroundColor(), c.background) << c.title;
        EXPECT_EQ(button->titleFont(), platform::Font::boldSystemFont(16)) << c.title;
        EXPECT_DOUBLE_EQ(button->cornerRadius(), 12.7225) << c.title;
    }

    // Each registration form's back button returns to the account panel.
    for (const auto& [title, form] :
         {std::pair{"普通注册", tarnu.fastRegView}, std::pair{"手机注册", tarnu.mobileRegView}}) {
        SCOPED_TRACE(title);
        // Opening a registration form hides the account panel, and its back button reverses both.
        ASSERT_TRUE(vorntest::tapButton(title));
        EXPECT_FALSE(tarnu.vnLoginView->isVisible());
        ASSERT_TRUE(form->isVisible());
        platform::Button* back = paneltest::backButton(*form);
        ASSERT_TRUE(back);
        ASSERT_TRUE(vorntest::tap(*back));
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(tarnu.vnLoginView->isVisible());
    }
    // The loop ended back on the account panel, so the plain registration form can be opened again
    // to reach its submit button.
    ASSERT_TRUE(vorntest::tapButton("普通注册"));
    platform::Button* reg = vorntest::findButton("注 册 账 号");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->frame(), Rect(kX, 215.7367, kW, kH));
    EXPECT_EQ(reg->backgroundColor(), blue);
}

TEST(AccountForms, EyeButtonShowsAndHidesThePassword) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    // Showing the account panel directly, without the start-screen route, gives the registration
    // titles something to be tapped from.
    tarnu.vnLoginView->setHidden(false);
    struct Case {
        const char* form;
        std::shared_ptr<TextField> field;
        long tag;
    };
    // Tags 1001 and 1002 tell the two eye buttons apart, one per registration form.
    for (const Case& c : {Case{"普通注册", tarnu.reg_txt_Pwd, 1001}, Case{"手机注册", tarnu.mobile_txt_Pwd, 1002}}) {
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(c.field);
        ASSERT_TRUE(vorntest::tapButton(c.form));
        // The field gets text so that the visibility checks below have something to look for on
        // screen.
        c.field->setText("secret1");
        platform::Button* eye = eyeButton(*c.field);
        ASSERT_TRUE(eye);
        EXPECT_EQ(eye->tag(), c.tag);
        // The eye sits in the right view at the same spot the icon holds in the left view.
        EXPECT_EQ(eye->frame(), Rect(20, (kH - kIcon) / 2, kIcon, kIcon));
        EXPECT_EQ(eye->image()->name(), "pwd_right_icon_n");
        ASSERT_TRUE(c.field->secureTextEntry());

        // Each tap flips secure entry and swaps the image between the _n and _s names; the
        // password is readable only while secure entry is off.
        ASSERT_TRUE(vorntest::tap(*eye));
        EXPECT_FALSE(c.field->secureTextEntry());
        EXPECT_EQ(eye->image()->name(), "pwd_right_icon_s");
        EXPECT_TRUE(vorntest::isTextVisible("secret1"));

        ASSERT_TRUE(vorntest::tap(*eye));
        EXPECT_TRUE(c.field->secureTextEntry());
        EXPECT_EQ(eye->image()->name(), "pwd_right_icon_n");
        EXPECT_FALSE(vorntest::isTextVisible("secret1"));

        // The field's superview is its form, so this goes back to the account panel before the
        // next case opens the other form.
        ASSERT_TRUE(vorntest::tap(*paneltest::backButton(*c.field->superview())));
    }
}

// checkValidityUserName returns true only when it raises no alert; each fault raises one titled
// alert with a single button.
TEST(AccountForms, RegistrationCheckReportsTheFirstFault) {
    PanelStage stage;
    struct Case {
        std::string name, password;
        std::optional<std::string> message;  // none: passes
        std::string button;
    };
    // The order of the checks shows here: an empty name is reported before an empty password, and
    // a malformed name before the password is read. Empty-field alerts close with one button
    // title, format faults with another.
    const std::vector<Case> cases = {
        {"", "", "用户名不能为空", "确定"},
        {"", "secret1", "用户名不能为空", "确定"},
        {"player1", "", "密码不能为空", "确定"},
        {"    ", "      ", "请输入正确的用户名", "我知道了"},  // blanks are not empty here
        {"bad name!", "x", "请输入正确的用户名", "我知道了"},  // the password is not looked at then
        {"player1", "short", "请输入正确的密码", "我知道了"},
        {"player1", "secret1", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.password);
        EXPECT_EQ(stage.tarnu().checkValidityUserName(c.name, c.password), !c.message);
        // drain lets queued work run, so any alert is on top before it is inspected.
        stage.drain();
        if (!c.message) {
            EXPECT_EQ(vorntest::topAlert(), nullptr);
            continue;
        }
        EXPECT_EQ(vorntest::topAlertTitle(), "提示");
        EXPECT_EQ(vorntest::topAlertMessage(), c.message);
        EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{c.button});
        // Dismissing the alert leaves none on top for the next case.
        ASSERT_TRUE(vorntest::answerAlert(c.button));
        stage.drain();
    }
}

// With the network flag down, a request that got past its checks would show the no-network bar:
// its absence shows that nothing went on towards the server.
TEST(AccountForms, EmptyOrMalformedFieldsStopTheFormsBeforeAnythingIsSent) {
    PanelStage stage;
    tarnuVc& tarnu = stage.tarnu();
    Config::Instance().setIsNetworkRunning(false);
    openAccountPanel();
    struct Case {
        std::shared_ptr<TextField> name, password;
        std::string nameText, passwordText, button, message;
    };
    // The login form's empty-name message differs from the registration form's, since its field
    // takes a name or a phone.
    const std::vector<Case> cases = {
        {tarnu.txt_Name, tarnu.txt_Pwd, "", "secret1", "登 录", "用户名/手机不能为空"},
        {tarnu.txt_Name, tarnu.txt_Pwd, "player1", "", "登 录", "密码不能为空"},
        {tarnu.reg_txt_Name, tarnu.reg_txt_Pwd, "", "", "注 册 账 号", "用户名不能为空"},
        {tarnu.reg_txt_Name, tarnu.reg_txt_Pwd, "player1", "", "注 册 账 号", "密码不能为空"},
        {tarnu.reg_txt_Name, tarnu.reg_txt_Pwd, "bad name!", "secret1", "注 册 账 号", "请输入正确的用户名"},
        {tarnu.reg_txt_Name, tarnu.reg_txt_Pwd, "player1", "short", "注 册 账 号", "请输入正确的密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + " " + c.message);
        // Login cases run first on the account panel; the plain registration form is opened once,
        // when its fields are first needed.
        if (c.name == tarnu.reg_txt_Name && !tarnu.fastRegView->isVisible()) {
            ASSERT_TRUE(vorntest::tapButton("普通注册"));
        }
        c.name->setText(c.nameText);
        c.password->setText(c.passwordText);
        ASSERT_TRUE(vorntest::tapButton(c.button));
        stage.drain();
        EXPECT_EQ(vorntest::topAlertMessage(), c.message);
        EXPECT_FALSE(vorntest::isTextVisible("错误 网络无连接"));
        // The alert is closed with its first button, whatever that button is called.
        ASSERT_TRUE(vorntest::answerAlert(vorntest::topAlertButtons().at(0)));
        stage.drain();
    }
    // Past the checks, the request's network test speaks.
    tarnu.reg_txt_Name->setText("player1");
    // A name and a password that pass every check, so the request reaches its network test.
    tarnu.reg_txt_Pwd->setText("secret1");
    ASSERT_TRUE(vorntest::tapButton("注 册 账 号"));
    stage.drain();
    EXPECT_TRUE(vorntest::isTextVisible("错误 网络无连接"));
}

}  // namespace
