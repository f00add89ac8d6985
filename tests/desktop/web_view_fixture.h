#pragma once
// A real web view on the stand-in server, with delegates that record what the engine tells them.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_stage.h"
#include "maker/stand_in_server.h"
#include "platform/gtk/session/glib_run_loop.h"
#include "platform/gtk/session/gtk_platform.h"
#include "platform/gtk/web/gtk_web_view.h"
#include "probe_page.h"

namespace desktoptest {

constexpr const char* kUserAgentTail = ";aid:123456;vorntarnuqy:1.20;wxInstalled:NO;webLoginhidden:YES;";

struct MessageLog : platform::ScriptMessageHandler {
    std::vector<platform::ScriptMessage> messages;
    void didReceiveScriptMessage(platform::WebView&, const platform::ScriptMessage& message) override {
        messages.push_back(message);
    }
};

struct NavigationLog : platform::NavigationDelegate {
    std::vector<std::string> events;   // "start", "commit", "finish", "fail", "terminated"
    std::vector<std::string> actions;  // addresses asked about
    std::function<platform::NavigationPolicy(const std::string& url)> policy;

    void decidePolicyForNavigationAction(platform::WebView&, const platform::NavigationAction& action,
                                         std::function<void(platform::NavigationPolicy)> decide) override {
        actions.push_back(action.request.url);
        decide(policy ? policy(action.request.url) : platform::NavigationPolicy::Allow);
    }
    void didStartProvisionalNavigation(platform::WebView&) override { events.push_back("start"); }
    void didCommitNavigation(platform::WebView&) override { events.push_back("commit"); }
    void didFinishNavigation(platform::WebView&) override { events.push_back("finish"); }
    void didFailProvisionalNavigation(platform::WebView&, const std::string&) override { events.push_back("fail"); }
    void webContentProcessDidTerminate(platform::WebView&) override { events.push_back("terminated"); }
    long count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
};

class WebViewTest : public DesktopStage {
protected:
    // Only the pages a test serves; waits are generous: the engine starts its processes on first use.
    WebViewTest() : DesktopStage(probePageServerOptions()) {}

    platform::RunLoop& runLoop() override { return loop; }

    // The game page's address on this server, under the cookie domain.
    std::string pageUrl(const std::string& path) const { return origin() + path; }
    std::string origin() const { return probePageOrigin(server()); }

    // A page that posts `script`'s outcome to the "probe" handler when it loads.
    void servePage(const std::string& path, const std::string& script) {
        server().handle(path,
                        [script](const maker::RecordedRequest&) { return maker::Reply::html(probePageHtml(script)); });
    }

    void makeView(std::string userAgent = {}) {
        platform::WebViewConfiguration configuration;
        configuration.messageHandlers = {{"probe", &messages}, {"vnLogin", &messages}};
        view = std::make_shared<platform::gtk::GtkWebView>(platform::Rect(0, 20, 375, 647), configuration,
                                                           std::move(userAgent), platform::gtk::DesktopWebOptions{});
        view->setNavigationDelegate(&navigation);
    }

    bool waitForMessages(std::size_t count) {
        return waitFor([&] { return messages.messages.size() >= count; });
    }

    platform::gtk::GlibRunLoop loop;
    MessageLog messages;
    NavigationLog navigation;
    std::shared_ptr<platform::gtk::GtkWebView> view;
};

}  // namespace desktoptest
