// The desktop web view under the web view contract (tests/contract): a real engine, its pages
// served by the stand-in server, the page played by scripts that report back through a handler.
#include <stdexcept>
#include <string>
#include <vector>

#include "contract/web_view_contract.h"
#include "maker/stand_in_server.h"
#include "platform/gtk/session/glib_run_loop.h"
#include "platform/gtk/session/gtk_platform.h"
#include "platform/gtk/web/gtk_web_view.h"
#include "probe_page.h"
#include "support/stand_in.h"

namespace {

using contract::PageDialog;
using contract::WebViewContract;

// Every wait on the loop, including settle's, passes this as runUntil's limit.
constexpr double kEngineWait = 30;  // generous: the engine starts its processes on first use

// A script literal of `text`.
std::string scriptLiteral(const std::string& text) { return nlohmann::json(text).dump(); }

// Also registers itself as the page's "probe" handler, so answers to the scripts it evaluates come
// back through didReceiveScriptMessage and land in results_ and settled_.
class DesktopPage : public contract::WebViewStage, private platform::ScriptMessageHandler {
public:
    DesktopPage() {
        // Throws before any view is made when the desktop can't be set up, so the backend is never
        // built without a display.
        if (!platform::gtk::initializeDesktop()) throw std::runtime_error("no display");
        platform::WebViewConfiguration configuration;
        // Messages the page posts to "probe" reach didReceiveScriptMessage on this object.
        configuration.messageHandlers = {{"probe", this}};
        view_ = std::make_shared<platform::gtk::GtkWebView>(platform::Rect(0, 20, 375, 647), configuration, "",
                                                            platform::gtk::DesktopWebOptions{});
    }

    platform::WebView& view() override { return *view_; }
    platform::RunLoop& loop() override { return loop_; }
    // Each call registers `path` on the server to answer with the probe page, then returns the
    // full URL on the page origin.
    std::string pageUrl(const std::string& path) override {
        server_.handle(
            path, [](const maker::RecordedRequest&) { return maker::Reply::html(desktoptest::probePageHtml("")); });
        return pageOrigin() + path;
    }
    std::string pageOrigin() override { return desktoptest::probePageOrigin(server_); }
    std::string unreachableUrl() override { return unreachable_; }

    bool runUntil(const std::function<bool()>& done) override { return loop_.runUntil(done, kEngineWait); }
    // Each call posts a new round number and waits until the handler echoes that same number back,
    // so a late answer from an earlier round can't end this wait.
    void settle() override {
        int round = ++settleRounds_;
        view_->evaluateJavaScript("post({settled: " + std::to_string(round) + "});");
        loop_.runUntil([&] { return settled_ == round; }, kEngineWait);
    }
    // Navigates from inside the page by setting location.href, as page script would.
    void pageNavigates(const std::string& url) override {
        view_->evaluateJavaScript("location.href = " + scriptLiteral(url) + ";");
    }

    // Builds one post whose array holds each dialog's return value in order; an alert then a
    // confirm give `post({dialogs: [String(alert("a")), confirm("b")]});`. String turns alert's
    // undefined into the text "undefined".
    void pageOpensDialogs(const std::vector<PageDialog>& dialogs) override {
        std::string calls;
        for (const PageDialog& dialog : dialogs) {
            if (!calls.empty()) calls += ", ";
            switch (dialog.kind) {
            case PageDialog::Kind::Alert:
                calls += "String(alert(" + scriptLiteral(dialog.message) + "))";
                break;
            case PageDialog::Kind::Confirm:
                calls += "confirm(" + scriptLiteral(dialog.message) + ")";
                break;
            case PageDialog::Kind::Prompt:
                calls += "prompt(" + scriptLiteral(dialog.message) +
                         (dialog.defaultText ? ", " + scriptLiteral(*dialog.defaultText) : std::string()) + ")";
                break;
            }
        }
        // Cleared first so dialogResults stays empty until this batch's answer arrives, instead of
        // showing the previous one.
        results_.reset();
        view_->evaluateJavaScript("post({dialogs: [" + calls + "]});");
    }
    std::optional<nlohmann::json> dialogResults() override { return results_; }

private:
    // A message may carry "dialogs", "settled" or both; each key updates only its own field.
    void didReceiveScriptMessage(platform::WebView&, const platform::ScriptMessage& message) override {
        if (message.body.contains("dialogs")) results_ = message.body["dialogs"];
        if (message.body.contains("settled")) settled_ = message.body["settled"];
    }

    maker::StandInServer server_{desktoptest::probePageServerOptions()};
    // A port from closedPort, so nothing is listening at this URL.
    std::string unreachable_ =
        "http://www.vorn.localhost:" + std::to_string(vorntest::closedPort()) + "/unreachable.html";
    platform::gtk::GlibRunLoop loop_;
    std::shared_ptr<platform::gtk::GtkWebView> view_;
    std::optional<nlohmann::json> results_;
    int settleRounds_ = 0;
    int settled_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Desktop, WebViewContract,
                         ::testing::Values(contract::WebViewBackend{
                             "GtkWebView", [] { return std::make_unique<DesktopPage>(); }, true}),
                         contract::BackendName());

}  // namespace
