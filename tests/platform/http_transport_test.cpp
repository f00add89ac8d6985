// The HTTP transport against the loopback stand-in over real sockets, TLS included.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "maker/stand_in_server.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/net/http_transport.h"
#include "support/headless_launch.h"
#include "support/stand_in.h"

using maker::Fault;
using maker::RecordedRequest;
using maker::Reply;
using platform::HttpError;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::HttpTransport;
using platform::headless::HeadlessRunLoop;

namespace {

// Builds a request from a method, a URL and a time-out in seconds, which defaults to 10.
HttpRequest request(std::string method, std::string url, double timeoutSeconds = 10) {
    HttpRequest made;
    made.method = std::move(method);
    made.url = std::move(url);
    made.timeoutSeconds = timeoutSeconds;
    return made;
}

// Fixture that holds the transport in a unique_ptr, so a test can destroy it while requests are in
// flight.
class HttpTransportTest : public testing::Test {
protected:
    // Waits in real time, without running the loop, until `done`.
    template <class Done>
    static bool waitFor(Done done) {
        // Polls up to 1000 times at 10 ms, about 10 seconds. The loop is not run, so callbacks
        // posted to it stay queued.
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Checks once more, so the result reflects the state after the last sleep.
        return done();
    }

    maker::StandInServer server{vorntest::standInOptions()};
    HeadlessRunLoop loop;  // before the transport: the transport goes first
    // Members are destroyed in reverse order, so the transport is destroyed before the loop and
    // the server.
    std::unique_ptr<HttpTransport> http = std::make_unique<HttpTransport>(vorntest::transportOptionsFor(server), loop);
};

TEST_F(HttpTransportTest, AsyncPostReachesTheServerAndCallsBackOnceOnTheMainLoop) {
    server.handle("/Mobileapp/Login", [](const RecordedRequest&) { return Reply::json({{"status", 1}}); });
    // The query has an escaped space and a repeated key, to check that they reach the server
    // unchanged and in order.
    HttpRequest post = request("POST", "https://api.vorn.localhost/Mobileapp/Login?username=a%20b&pwd=0cc1&username=c");
    post.headers = {{"Accept", "application/json"}};
    post.body = "x=1";

    int calls = 0;
    bool onMainThread = false;
    HttpResponse answer;
    // The callback records how many times it ran, on which thread, and with what response.
    http->sendAsync(post, [&](HttpResponse response) {
        ++calls;
        onMainThread = loop.isMainThread();
        answer = std::move(response);
    });
    EXPECT_EQ(calls, 0);  // never inside the call
    // Callbacks are delivered only while the loop runs.
    ASSERT_TRUE(loop.runUntil([&] { return calls > 0; }, 30));
    // Runs the loop for 0.2 seconds with a condition that never holds, giving a duplicate callback
    // time to appear.
    loop.runUntil([] { return false; }, 0.2);  // a second callback would arrive meanwhile
    loop.drain();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(answer.error, HttpError::None);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"status":1})");
    // The response carries the request's URL back unchanged.
    EXPECT_EQ(answer.url, post.url);

    const auto received = server.requestsTo("/Mobileapp/Login");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].scheme, "https");
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].host, "api.vorn.localhost");
    // rawQuery keeps %20 exactly as it was sent, while query decodes it and keeps both username
    // fields in their order.
    EXPECT_EQ(received[0].rawQuery, "username=a%20b&pwd=0cc1&username=c");
    EXPECT_EQ(received[0].query, (maker::FieldList{{"username", "a b"}, {"pwd", "0cc1"}, {"username", "c"}}));
    EXPECT_EQ(received[0].header("Accept"), "application/json");
    EXPECT_EQ(received[0].body, "x=1");
}

TEST_F(HttpTransportTest, ConcurrentAsyncRequestsEachAnswerOnce) {
    // The handler sleeps for 200 ms, so if the transport sent requests one after another, the fast
    // requests would queue behind this one.
    server.handle("/slow", [](const RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return Reply::text("slow");
    });
    server.handle("/fast", [](const RecordedRequest&) { return Reply::text("fast"); });
    std::vector<std::string> bodies;
    http->sendAsync(request("GET", "http://www.vorn.localhost/slow"),
                    [&](HttpResponse r) { bodies.push_back(r.body); });
    for (int i = 0; i < 4; ++i)
        http->sendAsync(request("POST", "http://www.vorn.localhost/fast"),
                        [&](HttpResponse r) { bodies.push_back(r.body); });
    // Waits for at least five bodies, then runs the loop a little longer so that any extra
    // callback would be counted.
    ASSERT_TRUE(loop.runUntil([&] { return bodies.size() >= 5; }, 30));
    loop.runUntil([] { return false; }, 0.2);
    ASSERT_EQ(bodies.size(), 5u);
    // The slow body arriving last means the four fast answers completed while it was still
    // sleeping.
    EXPECT_EQ(bodies.back(), "slow");  // the slow one held up none of the others
}

TEST_F(HttpTransportTest, DestroyedTransportNeverCallsBack) {
    // /held is never answered, and its 60-second time-out keeps it in flight when the transport is
    // destroyed.
    server.setFault("/held", Fault::NeverAnswer);
    server.handle("/quick", [](const RecordedRequest&) { return Reply::text("quick"); });
    int calls = 0;
    http->sendAsync(request("GET", "http://www.vorn.localhost/held", 60), [&](HttpResponse) { ++calls; });
    http->sendAsync(request("GET", "http://www.vorn.localhost/quick"), [&](HttpResponse) { ++calls; });
    // The quick answer is posted to the loop but not run; the held one is still in flight.
    ASSERT_TRUE(waitFor([&] { return loop.pendingTasks() == 1 && server.requestsTo("/held").size() == 1; }));

    http.reset();  // must not wait for the held request
    // Running the queued quick answer still yields no call, so destroying the transport also drops
    // callbacks already posted to the loop.
    loop.drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTransportTest, SyncAnswerKeepsStatusBodyHeadersAndEachSetCookie) {
    server.handle("/Mobileapp/fastLogin", [](const RecordedRequest&) {
        // Built with an explicit length of 4 so the embedded NUL byte stays in the body, which
        // must come back byte for byte.
        Reply reply = Reply::text(std::string("b\0dy", 4), 201);
        // Two headers with the same name; the response must keep both.
        reply.header("X-Vorn", "one").header("X-Vorn", "two");
        // The escaped comma and the commas inside the expires attribute check that each Set-Cookie
        // line is kept whole rather than split on commas.
        reply.setCookie("sns_auth=a%2Cb; expires=Wed, 21 Oct 2037 07:28:00 GMT; path=/; domain=.vorn.localhost");
        reply.setCookie("sns_uid=42");
        return reply;
    });
    const HttpResponse answer = http->sendSync(request("POST", "https://api.vorn.localhost/Mobileapp/fastLogin"));

    ASSERT_EQ(answer.error, HttpError::None);
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.body, std::string("b\0dy", 4));
    EXPECT_EQ(
        answer.setCookies,
        (std::vector<std::string>{
            "sns_auth=a%2Cb; expires=Wed, 21 Oct 2037 07:28:00 GMT; path=/; domain=.vorn.localhost", "sns_uid=42"}));
    // The lookup ignores case and returns the first of the repeated headers.
    EXPECT_EQ(answer.header("x-vorn"), "one");
    // This is the content type that Reply::text sets.
    EXPECT_EQ(answer.header("content-type"), "text/plain; charset=utf-8");
    int vornHeaders = 0;
    for (const auto& [name, value] : answer.headers) {
        // Set-Cookie lines appear only in setCookies, never among the ordinary headers.
        EXPECT_NE(name, "Set-Cookie");
        if (name == "X-Vorn") ++vornHeaders;
    }
    EXPECT_EQ(vornHeaders, 2);

    // The system posts its account requests with an empty body.
    const auto received = server.requestsTo("/Mobileapp/fastLogin");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "");
    // A POST with no body still sends Content-Length: 0.
    EXPECT_EQ(received[0].header("Content-Length"), "0");
}

TEST_F(HttpTransportTest, SyncSendRunsNoRunLoopTask) {
    bool ran = false;
    // This task is queued on the loop before the synchronous send.
    loop.post([&] { ran = true; });
    const HttpResponse answer =
        http->sendSync(request("GET", "https://probe.vorn.localhost/mobcent/app/web/index.php"));
    EXPECT_EQ(answer.status, 200);
    // sendSync blocks without turning the loop, so the queued task is still pending afterwards.
    EXPECT_FALSE(ran);
    EXPECT_EQ(loop.pendingTasks(), 1u);
}

TEST_F(HttpTransportTest, RedirectsAreNotFollowed) {
    server.handle("/moved",
                  [](const RecordedRequest&) { return Reply::text("", 302).header("Location", "/elsewhere"); });
    const HttpResponse answer = http->sendSync(request("GET", "http://www.vorn.localhost/moved"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.header("Location"), "/elsewhere");
    // The 302 is returned as it is, and the server never sees a request to /elsewhere.
    EXPECT_TRUE(server.requestsTo("/elsewhere").empty());
}

TEST_F(HttpTransportTest, FailuresMapToTheirKind) {
    server.setFault("/never", Fault::NeverAnswer);
    server.setFault("/drop", Fault::DropConnection);
    server.setFault("/broken", Fault::ServerError);
    const std::string closed = "http://127.0.0.1:" + std::to_string(vorntest::closedPort()) + "/";
    struct Case {
        const char* what;
        HttpRequest request;
        HttpError error;
        long status;
    };
    // The timeout case uses a 1-second time-out so it ends quickly. A 500 or a 404 counts as an
    // answer with HttpError::None. PUT and any non-http(s) scheme fail as Other without being
    // sent.
    const Case cases[] = {
        {"server never answers", request("GET", "https://api.vorn.localhost/never", 1), HttpError::Timeout, 0},
        {"closed port", request("GET", closed), HttpError::NoAnswer, 0},
        {"dropped, plain", request("POST", "http://www.vorn.localhost/drop"), HttpError::NoAnswer, 0},
        {"dropped, TLS", request("POST", "https://api.vorn.localhost/drop"), HttpError::NoAnswer, 0},
        {"HTTP 500 is an answer", request("GET", "https://api.vorn.localhost/broken"), HttpError::None, 500},
        {"unknown path is an answer", request("GET", "https://api.vorn.localhost/nothing"), HttpError::None, 404},
        {"method other than GET/POST", request("PUT", "https://api.vorn.localhost/put"), HttpError::Other, 0},
        {"scheme other than http(s)", request("GET", "file:///etc/passwd"), HttpError::Other, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse answer = http->sendSync(c.request);
        EXPECT_EQ(answer.error, c.error);
        EXPECT_EQ(answer.status, c.status);
        if (c.error != HttpError::None) {
            // A failed request never carries a partial body.
            EXPECT_TRUE(answer.body.empty());
        }
    }
    // The PUT was refused before any bytes reached the server.
    EXPECT_TRUE(server.requestsTo("/put").empty());
}

TEST_F(HttpTransportTest, ReplyBodiesAreBoundedInSize) {
    // The per-request bodyLimit is set to 1000 for the first two cases; the last two use the
    // default, platform::kReplyBodyLimit.
    constexpr std::size_t limit = 1000;
    server.handle("/exact", [](const RecordedRequest&) { return Reply::text(std::string(limit, 'a')); });
    server.handle("/over", [](const RecordedRequest&) { return Reply::text(std::string(limit + 1, 'a')); });
    server.handle("/huge",
                  [](const RecordedRequest&) { return Reply::text(std::string(platform::kReplyBodyLimit + 1, 'a')); });
    // EndlessBody sends a chunked body that never ends.
    server.setFault("/endless", Fault::EndlessBody);
    struct Case {
        const char* what;
        const char* path;
        std::optional<std::size_t> bodyLimit;  // none: the request's default
        HttpError error;
        std::size_t bodySize;
    };
    // The time-out is far beyond the test: an endless body must end at the limit, not at it.
    const Case cases[] = {
        {"exactly the limit", "/exact", limit, HttpError::None, limit},
        {"one byte over, length announced", "/over", limit, HttpError::TooLarge, 0},
        {"over the API limit by default", "/huge", std::nullopt, HttpError::TooLarge, 0},
        {"endless chunked body", "/endless", std::nullopt, HttpError::TooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 600-second time-out, so only the body limit can end the /endless case within the test.
        HttpRequest get = request("GET", std::string("https://api.vorn.localhost") + c.path, 600);
        // Overrides the limit only when the case names one; otherwise the request's default
        // applies.
        if (c.bodyLimit) get.bodyLimit = *c.bodyLimit;
        const HttpResponse answer = http->sendSync(get);
        EXPECT_EQ(answer.error, c.error);
        // An oversized reply leaves the body empty rather than cut down to the limit.
        EXPECT_EQ(answer.body.size(), c.bodySize);

        HttpResponse async;
        bool done = false;
        // Sends the same request asynchronously, to show that both send paths enforce the same
        // limit.
        http->sendAsync(get, [&](HttpResponse r) {
            async = std::move(r);
            done = true;
        });
        ASSERT_TRUE(loop.runUntil([&] { return done; }, 600));
        EXPECT_EQ(async.error, c.error);
        EXPECT_EQ(async.body.size(), c.bodySize);
    }
}

TEST_F(HttpTransportTest, StatusLineOnlyRequestEndsWithTheStatusLine) {
    // TrickleBody sends its body slowly, and EndlessBody never finishes.
    server.setFault("/trickle", Fault::TrickleBody);
    server.setFault("/endless", Fault::EndlessBody);
    // A 503 that sets a cookie: the status must still be reported while the cookie is dropped.
    server.handle("/refused", [](const RecordedRequest&) { return Reply::text("no", 503).setCookie("a=1"); });
    struct Case {
        const char* path;
        long status;
    };
    for (const Case& c : {Case{"/trickle", 200}, Case{"/endless", 200}, Case{"/refused", 503}}) {
        SCOPED_TRACE(c.path);
        HttpRequest get = request("GET", std::string("https://probe.vorn.localhost") + c.path, 600);
        // With statusLineOnly set, the call returns once the status line is read, so even an
        // endless body ends with no body and no cookies.
        get.statusLineOnly = true;
        const HttpResponse answer = http->sendSync(get);
        EXPECT_EQ(answer.error, HttpError::None);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.body.empty());
        EXPECT_TRUE(answer.setCookies.empty());
    }
    // Without it a body that never ends is a time-out.
    EXPECT_EQ(http->sendSync(request("GET", "https://probe.vorn.localhost/trickle", 1)).error, HttpError::Timeout);
}

TEST_F(HttpTransportTest, HeaderThatWouldSplitTheRequestIsRefusedUnsent) {
    // Each header list would put CR or LF into the request or has an invalid name: CRLF in a
    // value, LF in a name, a space in a name, or an empty name.
    const platform::HeaderList bad[] = {
        {{"Cookie", "sns_auth=x\r\nX-Injected: 1"}},
        {{"Cookie\nX-Injected", "1"}},
        {{"Bad Name", "1"}},
        {{"", "1"}},
    };
    for (const auto& headers : bad) {
        HttpRequest get = request("GET", "https://api.vorn.localhost/headers");
        get.headers = headers;
        // Refused before sending and reported as Other.
        EXPECT_EQ(http->sendSync(get).error, HttpError::Other);
        int calls = 0;
        // The async refusal still calls back exactly once, through the loop.
        http->sendAsync(get, [&](HttpResponse r) {
            ++calls;
            EXPECT_EQ(r.error, HttpError::Other);
        });
        ASSERT_TRUE(loop.runUntil([&] { return calls == 1; }, 30));
    }
    EXPECT_TRUE(server.requestsTo("/headers").empty());
}

TEST_F(HttpTransportTest, TlsIsAlwaysVerified) {
    maker::StandInServer untrusted(vorntest::untrustedStandInOptions());
    HttpTransport toUntrusted(vorntest::transportOptionsFor(untrusted), loop);
    EXPECT_EQ(toUntrusted.sendSync(request("GET", "https://api.vorn.localhost/")).error, HttpError::Tls);

    // The system's store does not hold the test CA.
    platform::HttpTransportOptions systemStore = vorntest::transportOptionsFor(server);
    // With no caFile, the transport falls back to the system's trust store.
    systemStore.caFile.clear();
    EXPECT_EQ(HttpTransport(systemStore, loop).sendSync(request("GET", "https://api.vorn.localhost/")).error,
              HttpError::Tls);

    // A trusted certificate that does not name the host.
    platform::HttpTransportOptions otherName = vorntest::transportOptionsFor(server);
    otherName.connectTo.push_back("other.example:443:127.0.0.1:" + std::to_string(server.httpsPort()));
    EXPECT_EQ(HttpTransport(otherName, loop).sendSync(request("GET", "https://other.example/")).error, HttpError::Tls);

    // None of the three failed handshakes produced a request on either server.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(untrusted.requests().empty());
}

TEST_F(HttpTransportTest, BothLoopbackFamiliesAnswerWithTheProfileHost) {
    // IPv4 is always tested, and ::1 only when the server has it.
    std::vector<std::string> addresses = {"127.0.0.1"};
    if (server.hasIpv6()) addresses.push_back("::1");
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // Cleared so that received[0] and received[1] are this address's two requests.
        server.clearRequests();
        // This transport's options route every host to the given loopback address.
        HttpTransport viaAddress(vorntest::transportOptionsFor(server, address), loop);
        EXPECT_EQ(viaAddress.sendSync(request("GET", "https://probe.vorn.localhost/mobcent/app/web/index.php")).status,
                  200);
        EXPECT_EQ(viaAddress.sendSync(request("GET", "http://bbs.vorn.localhost/Mobileapp/x")).status, 404);
        const auto received = server.requests();
        ASSERT_EQ(received.size(), 2u);
        // localAddress shows which address family the connection arrived on.
        EXPECT_EQ(received[0].localAddress, address);
        EXPECT_EQ(received[0].host, "probe.vorn.localhost");
        EXPECT_EQ(received[1].scheme, "http");
        EXPECT_EQ(received[1].host, "bbs.vorn.localhost");
    }
    // Skips only after the IPv4 checks have already run.
    if (!server.hasIpv6()) GTEST_SKIP() << "no ::1 on this machine";
}

TEST(HttpTransportInLaunch, AnswersOnTheLaunchLoopAndARelaunchDropsWhatIsInFlight) {
    maker::StandInServer server(vorntest::standInOptions());
    server.setFault("/held", Fault::NeverAnswer);
    vorntest::HeadlessLaunch app({.connectTo = server.connectTo()});

    int answers = 0;
    app.context().http().sendAsync(request("GET", "https://probe.vorn.localhost/mobcent/app/web/index.php"),
                                   [&](HttpResponse response) { answers += response.status == 200 ? 1 : 100; });
    ASSERT_TRUE(app.runLoop().runUntil([&] { return answers > 0; }, 30));
    EXPECT_EQ(answers, 1);

    bool heldAnswered = false;
    app.context().http().sendAsync(request("GET", "https://api.vorn.localhost/held", 60),
                                   [&](HttpResponse) { heldAnswered = true; });
    // Waits in real time, without running the loop, until the server holds the /held request.
    for (int i = 0; i < 1000 && server.requestsTo("/held").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.requestsTo("/held").size(), 1u);
    // A relaunch drops the in-flight request, and draining the loop confirms its callback never
    // runs.
    app.relaunch();
    app.runLoop().drain();
    EXPECT_FALSE(heldAnswered);
}

}  // namespace
