// The stand-in server's own switches, as the other tests rely on them.
#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "maker/stand_in_server.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/net/http_transport.h"
#include "support/stand_in.h"

using maker::Fault;
using maker::RecordedRequest;
using maker::Reply;

namespace {

class StandInServerTest : public testing::Test {
protected:
    // Sends synchronously with a 10-second time-out, so these tests never need to turn the loop.
    platform::HttpResponse get(const std::string& url) {
        platform::HttpRequest request;
        request.url = url;
        request.timeoutSeconds = 10;
        return http.sendSync(request);
    }

    // Declared before the transport because the transport's options are read from the server while
    // members are built.
    maker::StandInServer server{vorntest::standInOptions()};
    platform::headless::HeadlessRunLoop loop;
    platform::HttpTransport http{vorntest::transportOptionsFor(server), loop};
};

TEST_F(StandInServerTest, HandlersAreReplacedAndFaultsLifted) {
    server.handle("/Mobileapp/Login", [](const RecordedRequest&) { return Reply::text("first"); });
    // A second handle() on the same path replaces the first handler, so the body is the JSON reply
    // and not "first".
    server.handle("/Mobileapp/Login", [](const RecordedRequest&) { return Reply::json({{"status", 1}}); });
    EXPECT_EQ(get("https://api.vorn.localhost/Mobileapp/Login").body, R"({"status":1})");

    server.setFault("/Mobileapp/Login", Fault::GarbledBody);
    const platform::HttpResponse garbled = get("https://api.vorn.localhost/Mobileapp/Login");
    EXPECT_EQ(garbled.status, 200);
    // Parsing with exceptions off returns a discarded value, which shows the body is not JSON even
    // though the status stays 200.
    EXPECT_TRUE(nlohmann::json::parse(garbled.body, nullptr, false).is_discarded());

    // Fault::None lifts the fault, and the handler set earlier answers again.
    server.setFault("/Mobileapp/Login", Fault::None);
    EXPECT_EQ(get("https://api.vorn.localhost/Mobileapp/Login").body, R"({"status":1})");

    server.removeHandler("/Mobileapp/Login");
    // Once the handler is removed, nothing serves the path and the server answers 404.
    EXPECT_EQ(get("https://api.vorn.localhost/Mobileapp/Login").status, 404);
}

TEST_F(StandInServerTest, ServesTheProbePageAndTellsEveryRequest) {
    std::atomic<int> told{0};
    // The hook fires for each request, including one with no handler: the 200 probe and the 404
    // together make 2.
    server.onRequest([&](const RecordedRequest&) { ++told; });
    EXPECT_EQ(get("https://probe.vorn.localhost/mobcent/app/web/index.php").status, 200);
    EXPECT_EQ(get("http://www.vorn.localhost/server/none.html").status, 404);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(server.requests().size(), 2u);
    server.clearRequests();
    EXPECT_TRUE(server.requests().empty());
}

TEST(StandInFormFields, DecodeLikeAServer) {
    // %20 and + both decode to a space, the empty field between && is dropped, a key without =
    // gets an empty value, and malformed escapes such as %zz and a lone % stay as written.
    const maker::FieldList expected = {{"a", "1"}, {"b", "x y z"}, {"c", ""}, {"d", "%zz"}, {"e", "="}, {"f", "%"}};
    EXPECT_EQ(maker::parseFormFields("a=1&b=x%20y+z&&c&d=%zz&e=%3D&f=%"), expected);
}

}  // namespace
