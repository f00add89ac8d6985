// The demo's sample page stands in for the player's phone: it shows the SMS codes the stand-in sent.
#include <string>

#include "login_screens_fixture.h"
#include "maker/account_server.h"

using namespace desktoptest;

namespace {

// The login screens' stand-in has the SMS endpoints this needs.
class SamplePage : public LoginScreensTest {};

TEST_F(SamplePage, ShowsTheSmsCodesTheStandInSent) {
    storeFromEarlierLaunch({{"sns_uid", "1001"}, {"sns_user", "player01"}, {"sns_auth", "ZmFrZQ"}, {"cookie", "1"}});
    start();
    ASSERT_TRUE(waitForReports("load"));
    // The page asks on its own as soon as it has loaded.
    ASSERT_TRUE(waitFor([&] { return !server().requestsTo(maker::kSmsCodesPath).empty(); }));

    maker::RecordedRequest codeRequest;
    codeRequest.body = "mobile=13800000000&time=1700000000000&sign=" + maker::md5Hex("138000000001700000000000");
    const maker::Reply sent = accountServer.sms->sendSms(codeRequest);
    const auto smsId = nlohmann::json::parse(sent.body).at("data").get<std::int64_t>();
    const std::string code = accountServer.sms->codeFor(smsId).value();

    runInPage(
        "refreshSmsCodes().then(function () {"
        "  report('sms', document.getElementById('smsCodes').textContent); })");
    ASSERT_TRUE(waitForReports("sms"));
    EXPECT_EQ(lastReport("sms"), "13800000000  " + code + "  (sms id " + std::to_string(smsId) + ")");
}

}  // namespace
