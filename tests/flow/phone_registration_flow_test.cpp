// The phone-registration panel against the stand-in: the SMS-code request's exact form and keyless
// signature, the SMS id it keeps, the countdown on the virtual clock, the registration's checks in
// their order, its exact address, and the login it stores.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/vorn_count_down_button.h"
#include "flow/guest_phone_stage.h"
#include "maker/account_server.h"
#include "maker/sms_server.h"
#include "support/api_requests.h"
#include "support/view_queries.h"

using flowtest::GuestPhoneStage;
using maker::md5Hex;

namespace {

// An 11-digit number that passes the client's checks; 17012345678 below is one the client refuses.
const std::string kMobile = "13800138000";

// The stage with the phone-registration panel on screen.
struct PhoneStage : GuestPhoneStage {
    // EXPECT rather than ASSERT, since a constructor cannot return early.
    PhoneStage() {
        tarnu().gotoMobileRegView();
        client().drain();
        EXPECT_TRUE(tarnu().mobileRegView->isVisible());
    }

    VornCountDownButton& codeButton() { return *tarnu().btnVcode; }
    // "(none)" stands for a button that has no title, so the comparisons below stay plain strings.
    std::string codeTitle() { return codeButton().title().value_or("(none)"); }

    // Types the number and taps the code button; the request runs within the tap.
    void requestCode(const std::string& mobile = kMobile) {
        tarnu().mobile_txt_Name->setText(mobile);
        EXPECT_TRUE(vorntest::tap(codeButton()));
    }
    void dismissAlert(const std::string& button) { EXPECT_TRUE(vorntest::answerAlert(button)); }

    // Sets the three fields directly, without typing, so no keyboard events run.
    void fillForm(const std::string& name, const std::string& password, const std::string& code) {
        tarnu().mobile_txt_Name->setText(name);
        tarnu().mobile_txt_Pwd->setText(password);
        tarnu().mobile_txt_Vcode->setText(code);
    }
    void tapRegister() { EXPECT_TRUE(vorntest::tapButton("注 册 账 号")); }
};

TEST(PhoneRegistrationFlow, PanelRowsFieldsAndCodeButton) {
    PhoneStage stage;
    tarnuVc& tarnu = stage.tarnu();
    // Each row's expected top y; all four rows share the width checked below, within 1e-4.
    const struct {
        platform::View* view;
        double top;
    } rows[] = {{tarnu.mobile_txt_Name.get(), 79.0860},
                {tarnu.mobile_txt_Vcode.get(), 132.2535},
                {tarnu.mobile_txt_Pwd.get(), 185.4211},
                {tarnu.mobileRegView_Regbtn.get(), 238.5887}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.view->superview(), tarnu.mobileRegView.get());
        EXPECT_NEAR(row.view->frame().y(), row.top, 1e-4);
        EXPECT_NEAR(row.view->frame().width(), 254.4505, 1e-4);
    }
    EXPECT_EQ(tarnu.mobile_txt_Name->placeholder(), "手机号码");
    EXPECT_EQ(tarnu.mobile_txt_Vcode->placeholder(), "验证码");
    EXPECT_EQ(tarnu.mobile_txt_Pwd->placeholder(), "密码");
    EXPECT_FALSE(tarnu.mobile_txt_Name->secureTextEntry());
    EXPECT_TRUE(tarnu.mobile_txt_Vcode->secureTextEntry());
    EXPECT_TRUE(tarnu.mobile_txt_Pwd->secureTextEntry());
    // The code button sits inside the code field as its right view.
    EXPECT_EQ(tarnu.mobile_txt_Vcode->rightView().get(), tarnu.btnVcode.get());
    EXPECT_EQ(stage.codeTitle(), "获取验证码");
    EXPECT_TRUE(stage.codeButton().isVisible());

    // The eye button shows and hides the password.
    ASSERT_TRUE(vorntest::tapTag(1002));
    EXPECT_FALSE(tarnu.mobile_txt_Pwd->secureTextEntry());
}

TEST(PhoneRegistrationFlow, CodeRequestPostsTheSignedFormAndCountsDownSixtySeconds) {
    PhoneStage stage;
    stage.requestCode();

    const auto requests = stage.requestsTo(maker::kSendSmsPath);
    ASSERT_EQ(requests.size(), 1u);
    const maker::RecordedRequest& sent = requests[0];
    EXPECT_TRUE(vorntest::isApiFormPost(sent));
    // Nothing goes in the query; all three fields are in the form body.
    EXPECT_EQ(sent.rawQuery, "");
    const std::string time = maker::fieldValue(sent.form(), "time").value_or("");
    EXPECT_EQ(time.size(), 13u);
    // Signed without the signing key.
    EXPECT_EQ(sent.body, "mobile=" + kMobile + "&time=" + time + "&sign=" + md5Hex(kMobile + time));

    EXPECT_EQ(vorntest::topAlertTitle(), "提示");
    EXPECT_EQ(vorntest::topAlertMessage(), maker::kCodeSentInfo);
    EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"确定"});
    EXPECT_GT(stage.tarnu().smsid, 0);
    EXPECT_TRUE(stage.sms().codeFor(stage.tarnu().smsid));
    stage.dismissAlert("确定");

    // The countdown started within the same tap.
    EXPECT_FALSE(stage.codeButton().enabled());
    // The title changes only at the first tick, not at the tap itself.
    EXPECT_EQ(stage.codeTitle(), "获取验证码");
    std::vector<std::string> titles, expected;
    // After second s the title reads (60 - s) + "秒后再获取", e.g. s=1 gives "59秒后再获取" and s=59 gives
    // "1秒后再获取"; at s=60 it reads "重新获取" and the button is enabled again.
    for (int second = 1; second <= 60; ++second) {
        stage.client().runLoop().advance(1);
        titles.push_back(stage.codeTitle());
        expected.push_back(second < 60 ? std::to_string(60 - second) + "秒后再获取" : "重新获取");
        if (second < 60) {
            EXPECT_FALSE(stage.codeButton().enabled()) << second;
        }
    }
    EXPECT_EQ(titles, expected);
    EXPECT_TRUE(stage.codeButton().enabled());
    // A disabled button took no tap meanwhile; one request in all.
    EXPECT_EQ(stage.requestsTo(maker::kSendSmsPath).size(), 1u);

    // From now on every tap counts down, a number the client refuses included.
    stage.requestCode("17012345678");
    EXPECT_EQ(vorntest::topAlertMessage(), "请填写正确的手机号码！");
    EXPECT_EQ(stage.requestsTo(maker::kSendSmsPath).size(), 1u);
    EXPECT_FALSE(stage.codeButton().enabled());
}

TEST(PhoneRegistrationFlow, CodeRequestsThatFailLeaveTheSmsIdAndTheButton) {
    struct Case {
        const char* label;
        std::string mobile;
        maker::Fault fault;
        bool refuse;  // the server answers status 0
        std::optional<std::string> alertMessage;
        // Whether a bar (shownBars) is expected; requests is how many code requests reach the
        // server.
        bool bar;
        std::size_t requests;
    };
    const Case cases[] = {
        {"number the client refuses", "17012345678", maker::Fault::None, false, "请填写正确的手机号码！", false, 0},
        {"refused by the server", kMobile, maker::Fault::None, true, "发送过于频繁", false, 1},
        {"reply that is no JSON object", kMobile, maker::Fault::GarbledBody, false, "", false, 1},
        {"no answer", kMobile, maker::Fault::DropConnection, false, std::nullopt, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhoneStage stage;
        // Only the refusal case replaces the handler; the others set a fault, Fault::None
        // included.
        if (c.refuse)
            stage.server().handle(maker::kSendSmsPath,
                                  [](const maker::RecordedRequest&) { return maker::refusal("发送过于频繁"); });
        stage.server().setFault(maker::kSendSmsPath, c.fault);
        stage.requestCode(c.mobile);

        EXPECT_EQ(stage.requestsTo(maker::kSendSmsPath).size(), c.requests);
        if (c.alertMessage) {
            EXPECT_EQ(vorntest::topAlertTitle(), "提示");
            // value_or("") lets the garbled case expect an empty message.
            EXPECT_EQ(vorntest::topAlertMessage().value_or(""), *c.alertMessage);
            EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"确定"});
        } else {
            EXPECT_EQ(vorntest::topAlert(), nullptr);
        }
        EXPECT_EQ(!stage.shownBars().empty(), c.bar);
        // No failure stores an smsid.
        EXPECT_EQ(stage.tarnu().smsid, 0);
        // Two seconds later the button is enabled with its first title, so no countdown started.
        stage.client().runLoop().advance(2);
        EXPECT_TRUE(stage.codeButton().enabled());
        EXPECT_EQ(stage.codeTitle(), "获取验证码");
    }
}

TEST(PhoneRegistrationFlow, RegistrationChecksStopInTheirOrderAndSendNothing) {
    struct Case {
        const char* label;
        std::string name, password, code;
        bool withSmsId;
        const char* message;
        const char* button;
    };
    const Case cases[] = {
        {"empty name", "", "secret12", "123456", true, "用户名不能为空", "确定"},
        {"empty password", kMobile, "", "123456", true, "密码不能为空", "确定"},
        {"name over 14 characters", kMobile + "0000", "secret12", "123456", true, "请输入正确的用户名", "我知道了"},
        {"password under 6 characters", kMobile, "12345", "", true, "请输入正确的密码", "我知道了"},
        {"empty code after good name and password", kMobile, "secret12", "", false, "请输入验证码！", "我知道了"},
        {"no code requested yet", kMobile, "secret12", "123456", false, "验证码有误，请确认后再试！", "我知道了"},
    };
    // One stage serves every case, so each alert must be dismissed, with its own button, before
    // the next tap.
    PhoneStage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A nonzero smsid makes a code count as requested; 0 makes it count as not requested.
        stage.tarnu().smsid = c.withSmsId ? 880001 : 0;
        stage.fillForm(c.name, c.password, c.code);
        stage.tapRegister();
        EXPECT_EQ(vorntest::topAlertTitle(), "提示");
        EXPECT_EQ(vorntest::topAlertMessage(), c.message);
        stage.dismissAlert(c.button);
    }
    // With every check passed, a network flag that is down stops it last.
    stage.tarnu().smsid = 880001;
    stage.fillForm(kMobile, "secret12", "123456");
    // With every check passed, the lowered network flag shows a bar and no alert.
    stage.setNetworkFlag(false);
    stage.tapRegister();
    EXPECT_EQ(vorntest::topAlert(), nullptr);
    EXPECT_EQ(stage.shownBars().size(), 1u);

    stage.client().drain();
    // No registration request was sent, and the page was loaded only once.
    EXPECT_TRUE(stage.requestsTo(maker::kMobileRegPath).empty());
    EXPECT_EQ(stage.loadCount(), 1u);
}

TEST(PhoneRegistrationFlow, RegistrationWithTheSentCodeLogsInAndSavesTheAccount) {
    PhoneStage stage;
    stage.requestCode();
    stage.dismissAlert("确定");
    const std::int64_t smsId = stage.tarnu().smsid;
    const std::string code = stage.sms().codeFor(smsId).value_or("");
    ASSERT_EQ(code.size(), 6u);

    stage.fillForm(kMobile, "secret12", code);
    stage.tapRegister();
    ASSERT_TRUE(stage.settleReply());
    // A second load means the page reloaded logged in; on failure the alert text is printed.
    ASSERT_EQ(stage.loadCount(), 2u) << vorntest::topAlertMessage().value_or("");

    const auto requests = stage.requestsTo(maker::kMobileRegPath);
    ASSERT_EQ(requests.size(), 1u);
    const std::string time = requests[0].queryValue("time").value_or("");
    EXPECT_EQ(requests[0].method, "POST");
    // Every field goes in the query and the body is empty; pwd is the MD5 of the password.
    EXPECT_EQ(requests[0].body, "");
    // No sign; the aid before the gameid.
    EXPECT_EQ(requests[0].rawQuery, "appid=1&username=" + kMobile + "&pwd=" + md5Hex("secret12") +
                                        "&smsid=" + std::to_string(smsId) + "&vcode=" + code + "&time=" + time +
                                        "&aid=" + AppSettings::Get().Aid + "&gameid=117");

    // The keychain records login type "2" after a phone registration.
    EXPECT_EQ(stage.keychain("vnlogintype"), "2");
    EXPECT_EQ(stage.tarnu().currentuser, kMobile);
    // The saved-users list maps the number to the password's MD5.
    EXPECT_EQ(stage.tarnu().historyUsers.value(kMobile, ""), md5Hex("secret12"));
    EXPECT_EQ(stage.client().context().userDefaults().string("sns_user"), kMobile);
    EXPECT_FALSE(stage.tarnu().mobileRegView->isVisible());
    // The account server now holds the account under the same hash.
    EXPECT_EQ(stage.accounts().passwordHash(kMobile), md5Hex("secret12"));
}

TEST(PhoneRegistrationFlow, RefusedOrFailedRegistrationStoresNothingAndKeepsTheForm) {
    struct Case {
        const char* label;
        maker::Fault fault;
        std::optional<std::string> alertMessage;
        bool bar;
    };
    const Case cases[] = {
        {"wrong code", maker::Fault::None, maker::kWrongCodeInfo, false},
        {"server error", maker::Fault::ServerError, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhoneStage stage;
        stage.requestCode();
        stage.dismissAlert("确定");
        const std::int64_t smsId = stage.tarnu().smsid;
        stage.server().setFault(maker::kMobileRegPath, c.fault);
        // A snapshot of the stored login, compared after the failed registration to show that
        // nothing was written.
        const GuestPhoneStage::StoredLogin before = stage.storedLogin();

        // Picks a code that differs from the sent one: "000000", or "111111" if "000000" happens
        // to be the real code.
        stage.fillForm(kMobile, "secret12", "000000" == stage.sms().codeFor(smsId) ? "111111" : "000000");
        stage.tapRegister();
        ASSERT_TRUE(stage.settleReply());

        if (c.alertMessage) {
            EXPECT_EQ(vorntest::topAlertMessage(), *c.alertMessage);
            // The refusal alert offers only 取消.
            EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"取消"});
        }
        EXPECT_EQ(!stage.shownBars().empty(), c.bar);
        EXPECT_TRUE(stage.storedLogin() == before);
        EXPECT_EQ(stage.loadCount(), 1u);
        // The smsid and the typed number survive, so the player can retry without requesting a new
        // code.
        EXPECT_EQ(stage.tarnu().smsid, smsId);
        EXPECT_EQ(stage.tarnu().mobile_txt_Name->text(), kMobile);
        EXPECT_TRUE(stage.tarnu().mobileRegView->isVisible());
    }
}

}  // namespace
