// The stand-in's list of SMS codes, which the demo's sample page shows in place of a phone.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "maker/account_endpoints.h"
#include "maker/stand_in_server.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/net/http_transport.h"
#include "support/stand_in.h"

namespace {

// Seven codes are sent and the newest is then used by a registration. The listing must hold
// exactly ids[5] down to ids[1], so both the used code and the oldest one, ids[0], are absent.
TEST(StandInSmsCodes, ListsTheLatestCodesStillWaitingNewestFirst) {
    maker::StandInServer server(vorntest::standInOptions());
    platform::headless::HeadlessRunLoop loop;
    platform::HttpTransport http(vorntest::transportOptionsFor(server), loop);
    const maker::AccountEndpoints phone = maker::registerAccountEndpoints(server);
    // Every request goes through sendSync with a 10-second timeout. Each step therefore has its
    // response, and its effect on the server, before the next one is built.
    auto send = [&](const std::string& method, const std::string& url, const std::string& body = {}) {
        platform::HttpRequest request;
        request.method = method;
        request.url = url;
        request.body = body;
        request.timeoutSeconds = 10;
        return http.sendSync(request);
    };

    // One fixed time string is used for every request, so each sign varies only with the mobile
    // number it is paired with.
    const std::string time = "1700000000000";
    std::vector<std::string> mobiles;
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 7; ++i) {
        // The numbers run from 13800000000 to 13800000006, so each code belongs to its own mobile.
        const std::string mobile = "1380000000" + std::to_string(i);
        const platform::HttpResponse sent =
            send("POST", "https://api.vorn.localhost/VornSdk/sendsms2",
                 "mobile=" + mobile + "&time=" + time + "&sign=" + maker::md5Hex(mobile + time));
        // Parsing with exceptions off gives a discarded value on bad JSON, so the assertion below
        // fails and prints the raw body instead of throwing.
        const nlohmann::json reply = nlohmann::json::parse(sent.body, nullptr, false);
        ASSERT_TRUE(reply.contains("data") && reply["data"].is_number_integer()) << sent.body;
        mobiles.push_back(mobile);
        // ids keep the order of sending, so ids[6] is the newest code and ids[0] the oldest.
        ids.push_back(reply["data"].get<std::int64_t>());
    }
    // The newest code serves a registration and leaves the list.
    const platform::HttpResponse registered =
        send("POST", "https://api.vorn.localhost/Mobileapp/mobileRegVorn?username=" + mobiles[6] +
                         "&pwd=" + maker::md5Hex("pw1234") + "&smsid=" + std::to_string(ids[6]) +
                         "&vcode=" + phone.sms->codeFor(ids[6]).value_or("") + "&time=" + time);
    // A status of 1 marks the registration as accepted. value() gives 0 when the field is missing
    // or the body did not parse.
    ASSERT_EQ(nlohmann::json::parse(registered.body, nullptr, false).value("status", 0), 1) << registered.body;

    const platform::HttpResponse listed = send("GET", "http://www.vorn.localhost/server/sms-codes");
    ASSERT_EQ(listed.status, 200);
    // no-store tells any cache not to keep the response, so each fetch reflects the codes waiting
    // at that moment.
    EXPECT_EQ(listed.header("Cache-Control"), "no-store");
    nlohmann::json expected = nlohmann::json::array();
    // i runs 5, 4, 3, 2, 1, so the five entries are newest first.
    for (int i = 5; i >= 1; --i)
        expected.push_back({{"smsid", ids[i]}, {"mobile", mobiles[i]}, {"code", phone.sms->codeFor(ids[i]).value()}});
    // The whole JSON document is compared, so order, field names and any extra entries all count.
    EXPECT_EQ(nlohmann::json::parse(listed.body, nullptr, false), nlohmann::json({{"codes", expected}}));
}

}  // namespace
