// The transport's cookies against the loopback stand-in: what one answer sets goes with the next
// requests to its hosts, on every path a request takes, and the ones with an expiry survive a relaunch.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "maker/stand_in_server.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/net/background_queue.h"
#include "platform/net/cookie_storage.h"
#include "platform/net/http_transport.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/stand_in.h"

using maker::RecordedRequest;
using maker::Reply;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// Builds a request with the given URL and a 10-second time-out; the method is whatever HttpRequest
// defaults to.
HttpRequest getRequest(std::string url) {
    HttpRequest made;
    made.url = std::move(url);
    made.timeoutSeconds = 10;
    return made;
}

// Installs /set, which answers with two cookies: a host-only session cookie, and a domain cookie
// for .vorn.localhost with a max-age. The tests tell these apart by host and by relaunch.
void answerWithCookies(maker::StandInServer& server) {
    server.handle("/set", [](const RecordedRequest&) {
        return Reply::text("set")
            .setCookie("PHPSESSID=abc")
            .setCookie("sns_auth=zz; max-age=3600; path=/; domain=.vorn.localhost");
    });
}

// The Cookie header of the last request the server received on `path`; nullopt when it had none.
std::optional<std::string> cookieSentTo(const maker::StandInServer& server, const std::string& path) {
    // A path that received nothing yields the text "(no request)", so an expectation of
    // std::nullopt fails instead of passing by accident.
    const auto received = server.requestsTo(path);
    if (received.empty()) return "(no request)";
    // Only the latest request on the path counts, because several tests send to /next more than
    // once.
    return received.back().header("Cookie");
}

// The three ways a request can leave. Each parameterised test runs once for each of them.
enum class SendPath { Sync, Async, BackgroundJob };

class HttpTransportCookies : public testing::TestWithParam<SendPath> {
protected:
    // Sends the request by the parameter's path. Async and BackgroundJob run the loop for up to 30
    // seconds and return an empty HttpResponse if no answer arrived.
    HttpResponse send(const HttpRequest& request) {
        switch (GetParam()) {
        case SendPath::Sync:
            return http.sendSync(request);
        case SendPath::Async: {
            std::optional<HttpResponse> answer;
            http.sendAsync(request, [&](HttpResponse response) { answer = std::move(response); });
            // Async callbacks arrive only through the loop, so the loop must run until the answer
            // is set.
            EXPECT_TRUE(loop.runUntil([&] { return answer.has_value(); }, 30));
            return answer.value_or(HttpResponse{});
        }
        case SendPath::BackgroundJob: {
            std::optional<HttpResponse> answer;
            // The job sends on the queue's side and then posts the response to the main loop; the
            // response is captured by value so the posted task holds its own copy.
            jobs.async([&](platform::BackgroundQueue::Job& job) {
                HttpResponse response = job.sendSync(request);
                job.postToMain([&answer, response] { answer = response; });
            });
            EXPECT_TRUE(loop.runUntil([&] { return answer.has_value(); }, 30));
            return answer.value_or(HttpResponse{});
        }
        }
        return {};
    }

    platform::HttpTransportOptions withJar() {
        platform::HttpTransportOptions options = vorntest::transportOptionsFor(server);
        options.cookies = jar;
        return options;
    }

    maker::StandInServer server{vorntest::standInOptions()};
    // One jar for both senders, so a cookie set on one send path is offered on every path.
    std::shared_ptr<platform::CookieStorage> jar = std::make_shared<platform::CookieStorage>();
    platform::headless::HeadlessRunLoop loop;
    // Declared after server, jar and loop because withJar() and the constructors read them while
    // members are initialised.
    platform::HttpTransport http{withJar(), loop};
    platform::BackgroundQueue jobs{loop, withJar()};
};

TEST_P(HttpTransportCookies, ReplyCookiesGoWithLaterRequestsToTheirHostsOnly) {
    answerWithCookies(server);
    // The /set request goes out with no Cookie header, since the jar is still empty at that point.
    ASSERT_EQ(send(getRequest("https://api.vorn.localhost/set")).status, 200);
    EXPECT_EQ(cookieSentTo(server, "/set"), std::nullopt);

    send(getRequest("https://api.vorn.localhost/next"));
    // The api host gets both cookies: the host-only PHPSESSID and the domain cookie sns_auth, in
    // that order.
    EXPECT_EQ(cookieSentTo(server, "/next"), "PHPSESSID=abc; sns_auth=zz");
    send(getRequest("http://bbs.vorn.localhost/next"));  // the domain cookie only
    EXPECT_EQ(cookieSentTo(server, "/next"), "sns_auth=zz");
    // A host outside .vorn.localhost matches neither cookie.
    send(getRequest("https://api.wechat.localhost/next"));
    EXPECT_EQ(cookieSentTo(server, "/next"), std::nullopt);

    // A later answer deletes one with Max-Age=0.
    server.handle("/logout", [](const RecordedRequest&) {
        // Max-Age=0 with the same name, domain and path removes the stored cookie.
        return Reply::text("").setCookie("sns_auth=deleted; max-age=0; path=/; domain=.vorn.localhost");
    });
    send(getRequest("https://api.vorn.localhost/logout"));
    send(getRequest("https://api.vorn.localhost/next"));
    // Only the session cookie is left after the logout reply.
    EXPECT_EQ(cookieSentTo(server, "/next"), "PHPSESSID=abc");
}

TEST_P(HttpTransportCookies, ARequestsOwnCookieHeaderIsSentAsGiven) {
    answerWithCookies(server);
    send(getRequest("https://api.vorn.localhost/set"));
    HttpRequest own = getRequest("https://api.vorn.localhost/own");
    // The caller sets a Cookie header in lowercase while the jar holds cookies for the same host.
    own.headers = {{"cookie", "mine=1"}};
    send(own);
    const auto received = server.requestsTo("/own");
    ASSERT_EQ(received.size(), 1u);
    int cookieHeaders = 0;
    // Both spellings are counted. Exactly one header means the jar did not add a second Cookie
    // header alongside the caller's.
    for (const auto& [name, value] : received[0].headers) cookieHeaders += name == "Cookie" || name == "cookie";
    EXPECT_EQ(cookieHeaders, 1);
    // The lookup matches the lowercase name; the value is the caller's alone, with nothing merged
    // in from the jar.
    EXPECT_EQ(received[0].header("Cookie"), "mine=1");
}

// Names each instance after its send path, so a failure reads as, for example,
// EveryPath/HttpTransportCookies.ARequestsOwnCookieHeaderIsSentAsGiven/Async.
INSTANTIATE_TEST_SUITE_P(EveryPath, HttpTransportCookies,
                         testing::Values(SendPath::Sync, SendPath::Async, SendPath::BackgroundJob),
                         [](const testing::TestParamInfo<SendPath>& info) {
                             switch (info.param) {
                             case SendPath::Sync:
                                 return "Sync";
                             case SendPath::Async:
                                 return "Async";
                             case SendPath::BackgroundJob:
                                 return "BackgroundJob";
                             }
                             // The switch covers every enumerator, so this return is reached only
                             // for a value outside the enum.
                             return "";
                         });

TEST(HttpTransportCookiesInLaunch, CookiesWithAnExpirySurviveARelaunchAndSessionCookiesDoNot) {
    maker::StandInServer server(vorntest::standInOptions());
    answerWithCookies(server);
    vorntest::HeadlessLaunch app({.connectTo = server.connectTo()});
    ASSERT_EQ(app.context().http().sendSync(getRequest("https://api.vorn.localhost/set")).status, 200);
    app.context().http().sendSync(getRequest("https://api.vorn.localhost/next"));
    EXPECT_EQ(cookieSentTo(server, "/next"), "PHPSESSID=abc; sns_auth=zz");

    // Restarts from the stored state: the cookie with a max-age is reloaded from disk, and the
    // session cookie PHPSESSID is gone.
    app.relaunch();
    app.context().http().sendSync(getRequest("https://api.vorn.localhost/next"));
    EXPECT_EQ(cookieSentTo(server, "/next"), "sns_auth=zz");
    // The cookie file holds the session credential and is readable and writable by its owner only.
    EXPECT_EQ(vorntest::fileMode(app.storageDir() / "cookies.json"), 0600);
}

}  // namespace
