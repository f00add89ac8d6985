#pragma once
// The whole client in the desktop window, against the stand-in of the maker's servers: the launch
// the program makes, with the sample game page. The page tells the stand-in what it received
// (/server/page-report), which is how a test hears the page's side.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/vorn_tarnu_app_delegate.h"
#include "cookie_pairs.h"
#include "core/app_settings.h"
#include "desktop_stage.h"
#include "platform/gtk/render/view_geometry.h"
#include "platform/gtk/render/window_snapshot.h"
#include "platform/gtk/session/desktop_session.h"
#include "platform/gtk/web/gtk_web_view.h"
#include "png_pixels.h"
#include "shell/tarnu_vc.h"
#include "support/loopback_proxy.h"
#include "support/stand_in.h"

namespace desktoptest {

constexpr const char* kGamePagePath = "/server/tarnu-1.html";
const Pixel kPageColour{0x20, 0x60, 0xa0};  // the sample page's background
const Pixel kHeaderStripColour{24, 20, 24};

// The login a player's earlier run stored.
inline const nlohmann::json kStoredLogin = {{"sns_uid", "1001"},
                                            {"sns_user", "player01"},
                                            {"sns_auth", "a+b/c="},
                                            {"sns_syninfo", "s1"},
                                            {"cookie", "1"}};

class ClientTest : public SessionStage {
protected:
    ClientTest() : SessionStage(vorntest::standInOptions()) {}

    platform::gtk::DesktopOptions options() {
        platform::gtk::DesktopOptions options = desktopOptions();
        options.http = vorntest::transportOptionsFor(server());
        // The profile's page host is reached at the stand-in's free port.
        options.web.proxy = proxy ? proxy->url() : "http://127.0.0.1:" + std::to_string(server().httpPort());
        options.web.testCertificateFile = VORN_TEST_SERVER_CERT;
        options.web.testCertificateHosts = maker::StandInServer::profileHosts();
        return options;
    }

    // Before start(): the page reaches the stand-in through a proxy of the test's own, which
    // also tunnels https (to any port) and records each plain request's head as sent.
    void throughLoopbackProxy() {
        proxy = std::make_unique<vorntest::LoopbackProxy>(
            vorntest::LoopbackProxy::Options{.tunnelPort = server().httpsPort(), .forwardPort = server().httpPort()});
    }
    // The heads of the page's plain requests for `path` (its query aside), as the proxy forwarded them.
    std::vector<std::string> requestHeadsTo(const std::string& path) const {
        std::vector<std::string> heads;
        if (!proxy) return heads;
        for (const std::string& head : proxy->requestHeads()) {
            const std::size_t target = head.find(' ') + 1;
            const std::size_t end = head.find_first_of(" ?", target);
            const std::string address = head.substr(target, end - target);
            const std::size_t pathStart = address.find('/', address.find("://") + 3);
            if (pathStart != std::string::npos && address.substr(pathStart) == path) heads.push_back(head);
        }
        return heads;
    }

    // What an earlier launch left in the stores on disk.
    void storeFromEarlierLaunch(const nlohmann::json& values) {
        platform::LaunchContext earlier(platform::gtk::makeDesktopParts(options()));
        for (const auto& [key, value] : values.items()) earlier.userDefaults().set(key, value);
        ASSERT_TRUE(earlier.userDefaults().synchronize());
    }

    // The launch as the program makes it, with the login of an earlier run, until the page has loaded.
    void startLoggedIn() {
        storeFromEarlierLaunch(kStoredLogin);
        start();
        ASSERT_TRUE(waitForReports("load"));
    }

    // The launch as the program makes it, with the window on screen.
    void start() {
        session = std::make_unique<platform::gtk::DesktopSession>(options(), "client test");
        session->context().application().setDelegate(std::make_shared<VornTarnuAppDelegate>());
        session->context().application().launch();
        session->present();
    }

    platform::LaunchContext& context() { return session->context(); }
    tarnuVc& tarnu() { return *dynamic_cast<VornTarnuAppDelegate&>(*context().application().delegate()).tarnu(); }

    // The page's reports of one kind, oldest first: each {"event": ..., "value": ...}.
    std::vector<nlohmann::json> reports(const std::string& event) const {
        std::vector<nlohmann::json> found;
        for (const auto& request : server().requestsTo("/server/page-report")) {
            nlohmann::json report = nlohmann::json::parse(request.body, nullptr, false);
            if (report.is_object() && report.value("event", "") == event) found.push_back(report);
        }
        return found;
    }
    bool waitForReports(const std::string& event, std::size_t count = 1) {
        return waitFor([&] { return reports(event).size() >= count; });
    }
    nlohmann::json lastReport(const std::string& event) const {
        auto found = reports(event);
        return found.empty() ? nlohmann::json() : found.back()["value"];
    }

    // Runs script in the page, as the page's own code would.
    void runInPage(const std::string& script) { tarnu().gameWebView->evaluateJavaScript(script); }
    // Clicks the middle of the view, through the window's input.
    bool click(const platform::View& view) {
        return session->renderer().clickAt(platform::gtk::windowFrameOf(view).center());
    }
    // Waits until the web widget itself shows the page's background at the window point `at`: the
    // page paints a little after it reports its load.
    bool waitForPagePainted(platform::Point at = {4, 300}) {
        return waitFor([&] {
            auto webView = session->webView();
            if (!webView) return false;
            const platform::Rect frame = platform::gtk::windowFrameOf(*webView);
            const PngPixels page(platform::gtk::snapshotPng(webView->widget()).value_or(""));
            return page.at(static_cast<int>(at.x - frame.x()), static_cast<int>(at.y - frame.y())).near(kPageColour);
        });
    }

    std::unique_ptr<vorntest::LoopbackProxy> proxy;  // see throughLoopbackProxy()
};

}  // namespace desktoptest
