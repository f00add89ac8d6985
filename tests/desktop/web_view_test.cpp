// The desktop web view against the stand-in server beyond the web view contract (tests/contract):
// what the server and the page see, and what the engine tells the client's delegates.
#include <algorithm>
#include <string>
#include <vector>

#include "cookie_pairs.h"
#include "web_view_fixture.h"

using namespace desktoptest;
using platform::NavigationPolicy;

namespace {

TEST_F(WebViewTest, GamePageRequestCarriesTheLoginCookiesAndTheExactUserAgent) {
    servePage("/server/tarnu-1.html", "post({ua: navigator.userAgent, cookie: document.cookie});");
    std::string userAgent = platform::gtk::engineUserAgent() + kUserAgentTail;
    makeView(userAgent);
    // The stand-in's HTTP library percent-decodes header values, so these carry no escapes.
    const std::string cookie = "sns_uid=1001; sns_user=player01; sns_auth=ZmFrZQ.-_; sns_syninfo=x|y";
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {{"Cookie", cookie}}});
    ASSERT_TRUE(waitForMessages(1));

    auto requests = server().requestsTo("/server/tarnu-1.html");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Cookie"), cookie);
    EXPECT_EQ(requests[0].header("User-Agent"), userAgent);
    EXPECT_EQ(view->userAgent(), userAgent);

    // The header's cookies went to the request alone, as on the phone: the page's store is as it was.
    const auto& seen = messages.messages[0].body;
    EXPECT_EQ(seen["ua"], userAgent);
    EXPECT_EQ(seen["cookie"], "");
}

// The page's own cookie of a name the header also sends, and cookies the server sets with the page,
// are what the page reads afterwards; the header's own go nowhere but into the request.
TEST_F(WebViewTest, AfterTheLoadThePageReadsItsOwnAndTheServersCookiesNotTheHeaders) {
    servePage("/server/start.html",
              "document.cookie = 'sns_user=%E7%8E%A9; domain=.vorn.localhost; path=/';"
              "post(document.cookie);");
    server().handle("/server/tarnu-1.html", [](const maker::RecordedRequest&) {
        return maker::Reply::html(probePageHtml("post(document.cookie);"))
            .setCookie("sns_auth=fromserver; path=/; domain=.vorn.localhost")
            .setCookie("sns_uid=1001; max-age=3600; path=/; domain=.vorn.localhost");
    });
    makeView();
    view->loadRequest({pageUrl("/server/start.html"), {}});
    ASSERT_TRUE(waitForMessages(1));

    const std::string header = "sns_uid=1001; sns_user=\xE7\x8E\xA9; sns_auth=header";
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {{"Cookie", header}}});
    ASSERT_TRUE(waitForMessages(2));
    auto requests = server().requestsTo("/server/tarnu-1.html");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Cookie"), header);
    std::vector<std::string> seen = cookiePairs(messages.messages[1].body.get<std::string>());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"sns_auth=fromserver", "sns_uid=1001", "sns_user=%E7%8E%A9"}));
}

TEST_F(WebViewTest, ALoadWithoutCookiesAndWithoutOwnUserAgentUsesTheEngines) {
    servePage("/plain.html", "post(navigator.userAgent);");
    makeView();
    view->loadRequest({pageUrl("/plain.html"), {}});
    ASSERT_TRUE(waitForMessages(1));
    auto requests = server().requestsTo("/plain.html");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].header("Cookie"));
    EXPECT_EQ(requests[0].header("User-Agent"), platform::gtk::engineUserAgent());
    EXPECT_EQ(messages.messages[0].body, platform::gtk::engineUserAgent());
}

TEST_F(WebViewTest, ScriptMessagesArriveAsJsonFromTheMainFrameAndEvaluatedScriptsReachThePage) {
    servePage("/server/tarnu-1.html",
              "post({title: document.title, n: 1.5, list: [true, null, '中文'], nested: {a: 'b'}});"
              "window.webkit.messageHandlers.vnLogin.postMessage('sns_syninfo=1; sns_auth=2');"
              "post(undefined);");
    makeView();
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {}});
    ASSERT_TRUE(waitForMessages(3));

    const auto& first = messages.messages[0];
    EXPECT_EQ(first.name, "probe");
    EXPECT_EQ(first.body,
              nlohmann::json::parse(R"({"title":"game","n":1.5,"list":[true,null,"中文"],"nested":{"a":"b"}})"));
    EXPECT_TRUE(first.frame.mainFrame);
    EXPECT_EQ(first.frame.origin, origin());
    EXPECT_EQ(first.frame.url, pageUrl("/server/tarnu-1.html"));
    EXPECT_EQ(messages.messages[1].name, "vnLogin");
    EXPECT_EQ(messages.messages[1].body, "sns_syninfo=1; sns_auth=2");
    EXPECT_TRUE(messages.messages[2].body.is_null());

    view->evaluateJavaScript("post('evaluated in ' + document.title + ' ' + \"quote\\\"d\");");
    ASSERT_TRUE(waitForMessages(4));
    EXPECT_EQ(messages.messages[3].body, "evaluated in game quote\"d");

    // A removed handler no longer exists for the page.
    view->removeScriptMessageHandler("vnLogin");
    view->evaluateJavaScript("post(typeof window.webkit.messageHandlers.vnLogin);");
    ASSERT_TRUE(waitForMessages(5));
    EXPECT_EQ(messages.messages[4].body, "undefined");
}

TEST_F(WebViewTest, OnlyTheMainFrameReachesTheMessageHandlers) {
    // Frames other than the main one get no bridge at all: neither an iframe of another origin nor
    // a blank frame it makes.
    server().handle("/frame.html", [](const maker::RecordedRequest&) {
        return maker::Reply::html(
            "<script>var seen = [];"
            "try { window.webkit.messageHandlers.vnLogin.postMessage('from iframe'); seen.push('posted'); }"
            "catch (e) { seen.push(typeof window.webkit); }"
            "var blank = document.createElement('iframe'); document.documentElement.appendChild(blank);"
            "try { blank.contentWindow.webkit.messageHandlers.vnLogin.postMessage('from blank'); seen.push('posted'); }"
            "catch (e) { seen.push(typeof blank.contentWindow.webkit); }"
            "top.postMessage(seen, '*');</script>");
    });
    servePage("/server/tarnu-1.html",
              "window.addEventListener('message', function (e) { post(e.data); });"
              "var f = document.createElement('iframe');"
              "f.src = 'http://127.0.0.1:" +
                  std::to_string(server().httpPort()) +
                  "/frame.html';"
                  "document.body.appendChild(f);");
    makeView();
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {}});
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].name, "probe");
    EXPECT_EQ(messages.messages[0].body, nlohmann::json::parse(R"(["undefined", "undefined"])"));
}

TEST_F(WebViewTest, ACancelledNavigationNeverReachesTheServer) {
    servePage("/server/tarnu-1.html", "");
    servePage("/elsewhere.html", "");
    makeView();
    navigation.policy = [](const std::string& url) {
        return url.find("/elsewhere") != std::string::npos ? NavigationPolicy::Cancel : NavigationPolicy::Allow;
    };
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {}});
    ASSERT_TRUE(waitFor([&] { return navigation.count("finish") == 1; }));

    view->evaluateJavaScript("location.href = '/elsewhere.html';");
    ASSERT_TRUE(waitFor([&] { return navigation.actions.size() == 2; }));
    view->evaluateJavaScript("post('still here');");
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_TRUE(server().requestsTo("/elsewhere.html").empty());
}

TEST_F(WebViewTest, AnEndedWebProcessIsReportedAndAReloadBringsThePageBack) {
    servePage("/server/tarnu-1.html", "post('loaded');");
    makeView();
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {}});
    ASSERT_TRUE(waitForMessages(1));

    view->terminateWebProcess();
    ASSERT_TRUE(waitFor([&] { return navigation.count("terminated") == 1; }));
    view->reload();
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(server().requestsTo("/server/tarnu-1.html").size(), 2u);
}

}  // namespace
