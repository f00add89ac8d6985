// The account requests' HTTP client against the loopback stand-in: what goes out, which callback
// runs, when, and what it is given.

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/shared_http_client.h"
#include "maker/stand_in_server.h"
#include "platform/net/http_transport.h"
#include "support/api_requests.h"
#include "support/headless_launch.h"
#include "support/headless_stage.h"
#include "support/stand_in.h"

using maker::Fault;
using maker::Reply;
using testing::ElementsAre;

namespace {

// address() drops the leading slash, giving for example ApiRoot + "Mobileapp/echo?a=1".
const std::string kPath = "/Mobileapp/echo";

// Both callbacks are counted, so a test can prove that exactly one of them ran; the reply is kept
// from whichever one did.
struct Outcome {
    int successes = 0;
    int failures = 0;
    platform::HttpResponse reply;
};

// Built with the local test server's options; server() and settle() come from the stage base.
class SharedHttpClientTest : public testing::Test, public vorntest::HeadlessStage<vorntest::HeadlessLaunch> {
protected:
    SharedHttpClientTest() : HeadlessStage(vorntest::standInOptions()) {}

    std::string address(const std::string& query = "a=1") const {
        return AppSettings::Get().ApiRoot + kPath.substr(1) + "?" + query;
    }

    // Posts and runs the main loop until one callback has run.
    Outcome post(const std::string& url) {
        // Both callbacks hold a reference to this local, so post must not return before one has
        // run. settle keeps the main loop turning until the count is nonzero.
        Outcome outcome;
        SharedHttpClient::sharedClient().POST(
            url,
            [&outcome](const platform::HttpResponse& reply) {
                ++outcome.successes;
                outcome.reply = reply;
            },
            [&outcome](const platform::HttpResponse& reply) {
                ++outcome.failures;
                outcome.reply = reply;
            });
        settle([&] { return outcome.successes + outcome.failures > 0; });
        return outcome;
    }
};

TEST_F(SharedHttpClientTest, PostsTheWholeAddressWithEmptyBodyAndJsonAccept) {
    server().handle(kPath, [](const maker::RecordedRequest&) { return Reply::json({{"status", 1}}); });
    const Outcome outcome = post(address("username=a%26b%20c&sign=00"));

    ASSERT_EQ(outcome.successes, 1);
    const auto requests = server().requestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(vorntest::isApiPost(requests[0]));
    EXPECT_EQ(requests[0].rawQuery, "username=a%26b%20c&sign=00");  // as sent, not re-encoded
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
}

TEST_F(SharedHttpClientTest, SuccessGetsTheBytesEveryHeaderAndEachSetCookie) {
    server().handle(kPath, [](const maker::RecordedRequest&) {
        // The 17-byte body carries a zero byte before "tail", which checks that the whole body
        // arrives rather than stopping at the zero. A 201 status still counts as success.
        Reply reply = Reply::text(std::string("{\"status\":1}\0tail", 17), 201);
        reply.header("X-Server", "stand-in").setCookie("sns_auth=a%3D; path=/").setCookie("sns_uid=7; path=/");
        return reply;
    });
    const Outcome outcome = post(address());

    ASSERT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.reply.status, 201);
    EXPECT_EQ(outcome.reply.body, std::string("{\"status\":1}\0tail", 17));
    EXPECT_EQ(outcome.reply.header("X-Server"), "stand-in");
    // Each Set-Cookie header arrives as its own entry, in the order the server sent them.
    EXPECT_THAT(outcome.reply.setCookies, ElementsAre("sns_auth=a%3D; path=/", "sns_uid=7; path=/"));
    EXPECT_EQ(outcome.reply.url, address());
}

TEST_F(SharedHttpClientTest, AnythingButAnAnswerFrom200To299IsAFailure) {
    struct Case {
        const char* what;
        int status;
        Fault fault;
    };
    // The "500" and "dropped" cases keep status 200 and fail only through the injected fault. A
    // 302 fails purely by the 200–299 rule.
    const Case cases[] = {
        {"200", 200, Fault::None}, {"299", 299, Fault::None},        {"302", 302, Fault::None},
        {"404", 404, Fault::None}, {"500", 200, Fault::ServerError}, {"dropped", 200, Fault::DropConnection},
    };
    for (const Case& c : cases) {
        // The handler and the fault are set again on every pass because the server keeps both from
        // the previous case.
        server().handle(kPath, [status = c.status](const maker::RecordedRequest&) { return Reply::text("x", status); });
        server().setFault(kPath, c.fault);
        const Outcome outcome = post(address());
        const bool expectSuccess = c.fault == Fault::None && c.status >= 200 && c.status <= 299;
        EXPECT_EQ(outcome.successes, expectSuccess ? 1 : 0) << c.what;
        EXPECT_EQ(outcome.failures, expectSuccess ? 0 : 1) << c.what;
    }
}

TEST_F(SharedHttpClientTest, NoServerIsAFailureAndCallbacksWaitForTheMainLoop) {
    // Sends the API host's port 443 to a closed local port so that the connection is refused. The
    // relaunch is needed for the mapping to take effect.
    launch().setConnectTo({AppSettings::Get().ApiHost + ":443:127.0.0.1:" + std::to_string(vorntest::closedPort())});
    launch().relaunch();
    bool failed = false;
    SharedHttpClient::sharedClient().POST(
        address(), [](const platform::HttpResponse&) { ADD_FAILURE() << "success without a server"; },
        [&failed](const platform::HttpResponse&) { failed = true; });
    EXPECT_FALSE(failed);  // never inside the call
    // settle reports whether the condition became true, so this assertion fails if the failure
    // callback never runs.
    ASSERT_TRUE(settle([&] { return failed; }));
}

// Eight threads race to make the first call, and all of them must get back the same instance as
// later calls from the main thread.
TEST_F(SharedHttpClientTest, OneClientPerLaunchWhicheverThreadAsksFirst) {
    std::vector<SharedHttpClient*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = &SharedHttpClient::sharedClient(); });
    for (std::thread& thread : threads) thread.join();
    for (SharedHttpClient* client : seen) EXPECT_EQ(client, &SharedHttpClient::sharedClient());

    SharedHttpClient& client = SharedHttpClient::sharedClient();
    EXPECT_EQ(client.baseUrl(), AppSettings::Get().SharedClientBaseUrl);
    EXPECT_THAT(client.defaultHeaders(),
                ElementsAre(std::pair<std::string, std::string>("Accept", "application/json")));
}

// A scheme must begin with a letter, so "1x:" counts as a relative path. A leading slash replaces
// the base's whole path.
TEST(SharedHttpClientBase, AnAddressWithASchemeIgnoresTheBaseOthersResolveAgainstIt) {
    vorntest::HeadlessLaunch app;
    SharedHttpClient client("http://bbs.example.localhost/Mobileapp/", app.context().http());
    const std::pair<const char*, const char*> cases[] = {
        {"https://api.example.localhost/Login?a=1", "https://api.example.localhost/Login?a=1"},
        {"Login?a=1", "http://bbs.example.localhost/Mobileapp/Login?a=1"},
        {"/root?a=1", "http://bbs.example.localhost/root?a=1"},
        {"1x:not-a-scheme", "http://bbs.example.localhost/Mobileapp/1x:not-a-scheme"},
    };
    for (const auto& [given, resolved] : cases) EXPECT_EQ(client.absoluteUrl(given), resolved) << given;
}

}  // namespace
