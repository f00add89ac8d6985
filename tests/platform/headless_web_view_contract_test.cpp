// The headless web view under the web view contract (tests/contract): the stage plays the page and
// its network, moving navigations along and opening dialogs one after the other as a page would.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contract/web_view_contract.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/headless/headless_web_view.h"

namespace {

using contract::PageDialog;
using contract::WebViewContract;
using platform::headless::HeadlessRunLoop;
using platform::headless::HeadlessWebView;

// Plays the page and its network for the shared web view contract, on top of a headless view that
// shares this stage's run loop. runUntil alternates draining the loop with playThePage, which
// takes one step a page would take. A step either ends a provisional navigation, which fails when
// it aims at unreachableUrl and otherwise finishes, or collects the answer of the open dialog.
// pageOpensDialogs queues dialogs that open strictly one after another: the next opens only once
// the current one is answered or dropped. After the last one ends, dialogResults hands back one
// JSON value per dialog, in order.
class HeadlessPage : public contract::WebViewStage {
public:
    // loop_ is declared before view_, so it is built first and the view is handed a loop that
    // already exists.
    HeadlessPage()
        : view_(std::make_shared<HeadlessWebView>(platform::Rect(0, 20, 375, 647), platform::WebViewConfiguration{},
                                                  loop_, "agent")) {}

    platform::WebView& view() override { return *view_; }
    platform::RunLoop& loop() override { return loop_; }
    std::string pageUrl(const std::string& path) override { return pageOrigin() + path; }
    std::string pageOrigin() override { return "http://www.vorn.localhost"; }
    std::string unreachableUrl() override { return "http://unreachable.vorn.localhost/"; }

    // The loop is drained before each check, so callbacks already posted run first. The method
    // stops when done holds or the page has no step left. It returns done() afresh, so the caller
    // learns whether the condition was met rather than why the loop stopped.
    bool runUntil(const std::function<bool()>& done) override {
        do loop_.drain();
        while (!done() && playThePage());
        return done();
    }
    // The condition never holds, so this returns only once a drain leaves the page with nothing to
    // do, for instance while a dialog waits for its answer.
    void settle() override {
        runUntil([] { return false; });
    }
    void pageNavigates(const std::string& url) override { view_->navigate({url, {}}, view_->mainFrame()); }

    // The queue and results are replaced rather than appended to. An empty list opens nothing and
    // makes the results ready at once, as an empty array.
    void pageOpensDialogs(const std::vector<PageDialog>& dialogs) override {
        waiting_.assign(dialogs.begin(), dialogs.end());
        results_ = nlohmann::json::array();
        resultsReady_ = false;
        openNext();
    }
    std::optional<nlohmann::json> dialogResults() override {
        return resultsReady_ ? std::optional(results_) : std::nullopt;
    }

private:
    // One step of the page or its network; false when there is none to take.
    bool playThePage() {
        using Phase = HeadlessWebView::Phase;
        // A provisional navigation is moved on before any dialog is looked at, so a load never
        // stalls behind an open dialog.
        const HeadlessWebView::Navigation* navigation = view_->currentNavigation();
        if (navigation && navigation->phase == Phase::Provisional) {
            if (navigation->action.request.url == unreachableUrl()) view_->failNavigation("unreachable");
            else view_->finishNavigation(200);
            return true;
        }
        if (open_) {
            const HeadlessWebView::Dialog& dialog = view_->dialogs()[*open_];
            // The page is blocked on an unanswered dialog, so there is no step to take and
            // runUntil stops.
            if (!dialog.answered && !dialog.dropped) return false;
            using Kind = HeadlessWebView::Dialog::Kind;
            if (dialog.kind == Kind::Alert) results_.push_back("undefined");
            // A dropped confirm has no confirmed value and counts as false; a prompt without text
            // gives null.
            if (dialog.kind == Kind::Confirm) results_.push_back(dialog.confirmed.value_or(false));
            if (dialog.kind == Kind::Prompt) results_.push_back(dialog.text ? nlohmann::json(*dialog.text) : nullptr);
            openNext();
            return true;
        }
        return false;
    }

    void openNext() {
        // The reset comes first so that open_ never points at a dialog that has already ended,
        // even when nothing follows.
        open_.reset();
        if (waiting_.empty()) {
            resultsReady_ = true;
            return;
        }
        // The front is copied before pop_front, because the reference would dangle once the
        // element is removed.
        PageDialog next = waiting_.front();
        waiting_.pop_front();
        platform::FrameInfo frame = view_->mainFrame();
        switch (next.kind) {
        case PageDialog::Kind::Alert:
            open_ = view_->runAlert(next.message, frame);
            break;
        case PageDialog::Kind::Confirm:
            open_ = view_->runConfirm(next.message, frame);
            break;
        case PageDialog::Kind::Prompt:
            open_ = view_->runPrompt(next.message, next.defaultText, frame);
            break;
        }
    }

    HeadlessRunLoop loop_;
    std::shared_ptr<HeadlessWebView> view_;
    std::deque<PageDialog> waiting_;
    std::optional<std::size_t> open_;  // the dialog the page waits on
    nlohmann::json results_ = nlohmann::json::array();
    bool resultsReady_ = false;
};

INSTANTIATE_TEST_SUITE_P(Headless, WebViewContract,
                         ::testing::Values(contract::WebViewBackend{
                             "HeadlessWebView", [] { return std::make_unique<HeadlessPage>(); }, false}),
                         contract::BackendName());

}  // namespace
