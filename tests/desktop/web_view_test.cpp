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

platform::HttpCookie pageCookie(const std::string& name, const std::string& value) {
    return {.name = name, .value = value, .domain = ".vorn.localhost", .path = "/"};
}

// The engine writes the Cookie header from its store: what a load is to carry goes there first, in
// order, and the page reads it as its own. A Cookie header given with the load goes nowhere.
TEST_F(WebViewTest, StoredCookiesGoWithTheLoadInTheirOrderAndTheGivenHeaderIsNotSent) {
    servePage("/server/tarnu-1.html", "post({ua: navigator.userAgent, cookie: document.cookie});");
    std::string userAgent = platform::gtk::engineUserAgent() + kUserAgentTail;
    makeView(userAgent);
    const std::vector<std::string> names = {"sns_uid", "sns_user", "sns_auth", "sns_syninfo", "sns_nickname"};
    std::vector<platform::HttpCookie> login;
    for (const std::string& name : names) login.push_back(pageCookie(name, name + "-value"));
    // Stored out of order first, as a page cookie script may have: the second write puts them in order.
    view->storeCookies({login[4], login[2], login[0], login[3], login[1]});
    view->storeCookies(login);
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {{"Cookie", "given=1"}}});
    ASSERT_TRUE(waitForMessages(1));

    auto requests = server().requestsTo("/server/tarnu-1.html");
    ASSERT_EQ(requests.size(), 1u);
    const std::string inOrder =
        "sns_uid=sns_uid-value; sns_user=sns_user-value; sns_auth=sns_auth-value; "
        "sns_syninfo=sns_syninfo-value; sns_nickname=sns_nickname-value";
    EXPECT_EQ(requests[0].header("Cookie"), inOrder);
    EXPECT_EQ(requests[0].header("User-Agent"), userAgent);
    EXPECT_EQ(view->userAgent(), userAgent);
    const auto& seen = messages.messages[0].body;
    EXPECT_EQ(seen["ua"], userAgent);
    EXPECT_EQ(seen["cookie"], inOrder);
}

// What the server's answer and the page write after the login went into the store stands: nothing
// of the load's is put back, and a reload sends what the store holds then.
TEST_F(WebViewTest, WhatTheServerAndThePageWriteAfterTheStoredLoginStands) {
    server().handle("/server/tarnu-1.html", [](const maker::RecordedRequest&) {
        return maker::Reply::html(
                   probePageHtml("document.cookie = 'sns_uid=; max-age=0; domain=.vorn.localhost; path=/';"
                                 "post(document.cookie);"))
            .setCookie("sns_auth=deleted; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/; domain=.vorn.localhost")
            .setCookie("sns_syninfo=fromserver; path=/; domain=.vorn.localhost");
    });
    makeView();
    view->storeCookies({pageCookie("sns_uid", "1001"), pageCookie("sns_auth", "a"), pageCookie("sns_syninfo", "s")});
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {}});
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(server().requestsTo("/server/tarnu-1.html")[0].header("Cookie"),
              "sns_uid=1001; sns_auth=a; sns_syninfo=s");
    EXPECT_EQ(messages.messages[0].body, "sns_syninfo=fromserver");

    view->reload();
    ASSERT_TRUE(waitForMessages(2));
    auto requests = server().requestsTo("/server/tarnu-1.html");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Cookie"), "sns_syninfo=fromserver");
    EXPECT_EQ(messages.messages[1].body, "sns_syninfo=fromserver");
}

// A view that goes while its cookie writes are out, many times over: the engine's answers arrive
// after it and find nothing to touch; the next view works.
TEST_F(WebViewTest, AViewThatGoesWhileItsCookieWritesAreOutCrashesNothing) {
    servePage("/server/tarnu-1.html", "post(document.cookie);");
    for (int round = 0; round < 20; ++round) {
        makeView();
        view->storeCookies({pageCookie("sns_auth", "a" + std::to_string(round))});
        view->loadRequest({pageUrl("/server/tarnu-1.html"), {}});
        view.reset();
        if (round % 5 == 0) idle(0.05);  // some answers arrive between views, some after
    }
    makeView();
    view->storeCookies({pageCookie("sns_auth", "last")});
    view->loadRequest({pageUrl("/server/tarnu-1.html"), {}});
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(messages.messages.back().body, "sns_auth=last");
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
