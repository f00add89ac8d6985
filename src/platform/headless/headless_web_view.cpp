/*
 * Implements a web view with no engine for tests: the application's calls are recorded, and the
 * test drives navigations, script messages, dialogs and content-process ends. Every delegate
 * callback goes through post, which queues a run-loop task guarded by alive_ (this view) and
 * runLoopAlive_ (the launch), so none fires inside the call that caused it or after the view is
 * gone. Navigations live in navigations_ by id and move through Phase from DecidingAction to
 * Finished, Failed or Cancelled; each step finds its navigation again by id and returns when the
 * phase no longer fits, so stale tasks do nothing. current_ names the main-frame navigation the
 * test's commit, finish, redirect and fail calls act on, and each commit bumps document_ and
 * updates url_ and history_.
 */
#include "platform/headless/headless_web_view.h"

#include <stdexcept>

#include "platform/net/url_components.h"

namespace platform::headless {

HeadlessWebView::HeadlessWebView(Rect frame, WebViewConfiguration configuration, HeadlessRunLoop& runLoop,
                                 std::string userAgent)
    : WebView(frame, configuration, std::move(userAgent)),
      runLoop_(runLoop),
      runLoopAlive_(runLoop.aliveToken()),
      userScripts_(std::move(configuration.userScripts)),
      ownProcessPool_(configuration.ownProcessPool) {}

HeadlessWebView::~HeadlessWebView() = default;

// ---- the application's side --------------------------------------------------------------------

void HeadlessWebView::doLoadRequest(const UrlRequest& request) {
    // The new navigation targets the main frame of the page shown now, so its frame origin comes
    // from url_, not from the new request.
    loads_.push_back(request);
    startNavigation(request, mainFrame());
}

void HeadlessWebView::doStoreCookies(std::vector<HttpCookie> cookies) {
    storedCookies_.insert(storedCookies_.end(), cookies.begin(), cookies.end());
}

void HeadlessWebView::doEvaluateJavaScript(const std::string& script) { scripts_.push_back(script); }

void HeadlessWebView::doEvaluateJavaScriptInDocument(const std::string& script, const std::string& document,
                                                     std::function<void(bool)> ran) {
    // Runs only in the document named by documentId(), the count of commits so far; e.g. a script
    // aimed at document "2" after a third commit is refused.
    const bool shown = document == documentId();
    (shown ? scripts_ : refusedScripts_).push_back(script);
    // The callback comes in a task although the script was recorded at once.
    if (ran) post([ran = std::move(ran), shown](HeadlessWebView&) { ran(shown); });
}

std::optional<PageDocument> HeadlessWebView::doMainFrameDocument() const {
    // document_ stays 0 until the first commit, so there is no document before that.
    if (document_ == 0) return std::nullopt;
    return PageDocument{documentId(), url_};
}

void HeadlessWebView::doReload() {
    ++reloads_;
    // A reload restarts from the last committed request; with empty history only the counter
    // moves.
    if (!history_.empty()) startNavigation(history_.back(), mainFrame(), Navigation::Kind::Reload);
}

void HeadlessWebView::doGoBack() {
    ++backs_;
    // Going back needs an earlier entry: with history [A, B] it navigates to A; with one entry
    // only the counter moves.
    if (history_.size() >= 2) startNavigation(history_[history_.size() - 2], mainFrame(), Navigation::Kind::Back);
}

// ---- the page's side ---------------------------------------------------------------------------

FrameInfo HeadlessWebView::frameFor(const std::string& url, bool mainFrame) {
    FrameInfo frame{mainFrame, url, ""};
    std::optional<UrlComponents> parts = parseUrl(url);
    // Without a parsed host the origin stays empty.
    if (!parts || parts->host.empty()) return frame;
    std::string authority = parts->host;
    // Drops any user info up to the last '@', leaving host and port.
    if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if ((parts->scheme == "http" && authority.ends_with(":80")) ||
        (parts->scheme == "https" && authority.ends_with(":443")))
        authority.erase(authority.rfind(':'));
    frame.origin = parts->scheme + "://" + authority;
    return frame;
}

bool HeadlessWebView::postMessage(const std::string& name, const nlohmann::json& body, const FrameInfo& frame) {
    // With no registered handler nothing is queued and the page's call counts as failed.
    if (!hasScriptMessageHandler(name)) return false;
    ScriptMessage posted{name, body, frame};
    posted.document = documentId();
    // The document number is captured at posting and compared at delivery: posted under document 2
    // and delivered after a commit made it 3, the message has documentCurrent false.
    auto deliver = [message = std::move(posted), document = document_](HeadlessWebView& view) mutable {
        message.documentCurrent = document == view.document_;
        view.deliverScriptMessage(message);  // removed meanwhile: goes nowhere, as in the engine
    };
    // Held messages wait here in posting order, not yet on the run loop.
    if (holdMessages_) heldMessages_.push_back(std::move(deliver));
    else post(std::move(deliver));
    return true;
}

void HeadlessWebView::releaseMessages() {
    holdMessages_ = false;
    // Released messages queue after tasks already posted, such as a commit, keeping their own
    // order.
    for (auto& deliver : heldMessages_) post(std::move(deliver));
    heldMessages_.clear();
}

void HeadlessWebView::terminateWebContentProcess() {
    post([](HeadlessWebView& view) { view.contentProcessTerminated(); });
}

// ---- navigations -------------------------------------------------------------------------------

void HeadlessWebView::post(std::function<void(HeadlessWebView&)> step) {
    // Once the launch's run loop is gone, steps are dropped instead of queued.
    if (runLoopAlive_.expired()) return;  // the launch has ended; nothing runs any more
    // The task holds the raw this beside a weak alive_ reference, so a task outliving the view is
    // skipped instead of touching freed memory.
    runLoop_.post([alive = std::weak_ptr<int>(alive_), self = this, step = std::move(step)] {
        if (!alive.expired()) step(*self);
    });
}

// Pointers into navigations_ do not last: any push_back in startNavigation may move its storage,
// so every step looks its navigation up by id.
HeadlessWebView::Navigation* HeadlessWebView::findNavigation(std::uint64_t id) {
    for (auto& navigation : navigations_)
        if (navigation.id == id) return &navigation;
    return nullptr;
}

const HeadlessWebView::Navigation* HeadlessWebView::currentNavigation() const {
    if (!current_) return nullptr;
    for (const auto& navigation : navigations_)
        if (navigation.id == *current_) return &navigation;
    return nullptr;
}

HeadlessWebView::Navigation& HeadlessWebView::requireCurrent(const char* what) {
    Navigation* navigation = current_ ? findNavigation(*current_) : nullptr;
    // Throws instead of returning null, so a test step with no navigation in progress fails at the
    // call.
    if (!navigation) throw std::logic_error(std::string("HeadlessWebView::") + what + ": no navigation in progress");
    return *navigation;
}

void HeadlessWebView::navigate(const UrlRequest& request, const FrameInfo& targetFrame, bool frameNamed) {
    startNavigation(request, targetFrame, Navigation::Kind::Load, frameNamed);
}

std::uint64_t HeadlessWebView::startNavigation(const UrlRequest& request, const FrameInfo& targetFrame,
                                               Navigation::Kind kind, bool frameNamed) {
    // Ids start at 1 and only grow, so a stale task's id never matches a newer navigation.
    std::uint64_t id = nextNavigationId_++;
    Navigation navigation;
    navigation.id = id;
    navigation.action = NavigationAction{request, targetFrame, frameNamed};
    navigation.kind = kind;
    navigations_.push_back(std::move(navigation));
    // Only the record is made now; the action policy is asked in a task.
    post([id](HeadlessWebView& view) { view.askActionPolicy(id); });
    return id;
}

void HeadlessWebView::askActionPolicy(std::uint64_t id) {
    Navigation* navigation = findNavigation(id);
    if (!navigation || navigation->phase != Phase::DecidingAction) return;
    NavigationAction action = navigation->action;  // the delegate may start others meanwhile
    // The decision handler may be called at any time; its answer becomes another task, dropped if
    // the view is gone by then.
    decideNavigationAction(action, [alive = std::weak_ptr<int>(alive_), self = this, id](NavigationPolicy policy) {
        if (alive.expired()) return;
        self->post([id, policy](HeadlessWebView& view) { view.actionDecided(id, policy); });
    });
}

void HeadlessWebView::actionDecided(std::uint64_t id, NavigationPolicy policy) {
    Navigation* navigation = findNavigation(id);
    if (!navigation || navigation->phase != Phase::DecidingAction) return;
    if (policy == NavigationPolicy::Cancel) {
        navigation->phase = Phase::Cancelled;
        return;
    }
    if (!navigation->action.targetFrame.mainFrame) {  // the engine reports only main-frame progress
        navigation->phase = Phase::Finished;
        return;
    }
    navigation->phase = Phase::Provisional;
    std::optional<std::uint64_t> replaced = current_;
    // The new navigation becomes current before the old one is failed, so delegates told of that
    // failure already see the new one as current.
    current_ = id;
    // A new main-frame load stops the one in progress (told only when it was still provisional).
    if (replaced && *replaced != id) {
        Navigation* old = findNavigation(*replaced);
        // Only in-progress phases are failed; a navigation already finished, failed or cancelled
        // is left alone.
        if (old && (old->phase == Phase::Provisional || old->phase == Phase::DecidingResponse ||
                    old->phase == Phase::Committed)) {
            old->phase = Phase::Failed;
            const std::string oldUrl = old->action.request.url;  // the delegates may start navigations
            navigationReached(oldUrl);
            navigationFailed("cancelled");
        }
    }
    navigationStarted();
}

void HeadlessWebView::redirectNavigation(const std::string& url) {
    Navigation& navigation = requireCurrent("redirectNavigation");
    if (navigation.phase != Phase::Provisional)
        throw std::logic_error("HeadlessWebView::redirectNavigation: the navigation is not provisional");
    // The address change and callbacks happen in the task and are skipped if the navigation left
    // Provisional meanwhile, e.g. after commitNavigation changed its phase before the loop
    // drained.
    post([id = navigation.id, url](HeadlessWebView& view) {
        Navigation* current = view.findNavigation(id);
        if (!current || current->phase != Phase::Provisional) return;
        current->action.request.url = url;
        view.navigationReached(url);
        view.navigationRedirected();
    });
}

void HeadlessWebView::commitNavigation(long status) {
    Navigation& navigation = requireCurrent("commitNavigation");
    if (navigation.phase != Phase::Provisional)
        throw std::logic_error("HeadlessWebView::commitNavigation: the navigation is not provisional");
    // The phase changes at once, so a second commit or a redirect called before the loop drains
    // throws.
    navigation.phase = Phase::DecidingResponse;
    post([id = navigation.id, status](HeadlessWebView& view) { view.askResponsePolicy(id, status); });
}

void HeadlessWebView::askResponsePolicy(std::uint64_t id, long status) {
    Navigation* navigation = findNavigation(id);
    if (!navigation || navigation->phase != Phase::DecidingResponse) return;
    NavigationResponse response{navigation->action.request.url, status, true};
    // The address reached is told before the response policy is asked.
    navigationReached(response.url);
    decideNavigationResponse(response, [alive = std::weak_ptr<int>(alive_), self = this, id](NavigationPolicy policy) {
        if (alive.expired()) return;
        self->post([id, policy](HeadlessWebView& view) { view.responseDecided(id, policy); });
    });
}

void HeadlessWebView::responseDecided(std::uint64_t id, NavigationPolicy policy) {
    Navigation* navigation = findNavigation(id);
    if (!navigation || navigation->phase != Phase::DecidingResponse) return;
    if (policy == NavigationPolicy::Cancel) {
        navigation->phase = Phase::Cancelled;
        // Clearing current_ makes later commit, finish, redirect or fail calls throw.
        if (current_ == id) current_.reset();
        return;
    }
    navigation->phase = Phase::Committed;
    url_ = navigation->action.request.url;
    // Each commit names a new document, so scripts and messages aimed at the previous one no
    // longer match.
    ++document_;
    // A reload replaces its entry, going back leaves the entry it came from.
    using Kind = Navigation::Kind;
    // With history [A, B]: a Load of C gives [A, B, C]; a Reload of B pops B and pushes it again;
    // a Back to A pops B and leaves [A].
    if (navigation->kind != Kind::Load && !history_.empty()) history_.pop_back();
    if (navigation->kind != Kind::Back || history_.empty()) history_.push_back(navigation->action.request);
    // Read before navigationCommitted, whose delegate may start navigations and move navigations_,
    // leaving the pointer dangling.
    bool finishNow = navigation->finishWhenCommitted;
    navigationCommitted();
    if (finishNow) post([id](HeadlessWebView& view) { view.finish(id); });
}

void HeadlessWebView::finishNavigation(long status) {
    Navigation& navigation = requireCurrent("finishNavigation");
    // Works from three phases: from Provisional it commits, and responseDecided then finishes;
    // from Committed it finishes in a task; from DecidingResponse the flag finishes it once
    // committed. From any other phase it does nothing.
    navigation.finishWhenCommitted = true;
    if (navigation.phase == Phase::Provisional) commitNavigation(status);
    else if (navigation.phase == Phase::Committed)
        post([id = navigation.id](HeadlessWebView& view) { view.finish(id); });
    // Deciding the response: it finishes once committed.
}

void HeadlessWebView::finish(std::uint64_t id) {
    Navigation* navigation = findNavigation(id);
    // Skipped when the navigation failed or was replaced before the task ran.
    if (!navigation || navigation->phase != Phase::Committed) return;
    navigation->phase = Phase::Finished;
    // current_ may already name a newer navigation, which must stay current.
    if (current_ == id) current_.reset();
    navigationFinished();
}

void HeadlessWebView::failNavigation(const std::string& error) {
    Navigation& navigation = requireCurrent("failNavigation");
    // The phase is checked in the task, so a failure queued after a finish task is ignored.
    post([id = navigation.id, error](HeadlessWebView& view) {
        Navigation* current = view.findNavigation(id);
        bool inProgress = current && (current->phase == Phase::Provisional ||
                                      current->phase == Phase::DecidingResponse || current->phase == Phase::Committed);
        if (!inProgress) return;
        current->phase = Phase::Failed;
        if (view.current_ == id) view.current_.reset();
        const std::string url = current->action.request.url;  // the delegates may start navigations
        view.navigationReached(url);
        view.navigationFailed(error);  // both told only while provisional
    });
}

// ---- dialogs -----------------------------------------------------------------------------------

std::size_t HeadlessWebView::runAlert(const std::string& message, const FrameInfo& frame) {
    return openDialog(Dialog{Dialog::Kind::Alert, message, std::nullopt, frame});
}

std::size_t HeadlessWebView::runConfirm(const std::string& message, const FrameInfo& frame) {
    return openDialog(Dialog{Dialog::Kind::Confirm, message, std::nullopt, frame});
}

std::size_t HeadlessWebView::runPrompt(const std::string& prompt, const std::optional<std::string>& defaultText,
                                       const FrameInfo& frame) {
    return openDialog(Dialog{Dialog::Kind::Prompt, prompt, defaultText, frame});
}

std::size_t HeadlessWebView::openDialog(Dialog dialog) {
    dialogs_.push_back(std::move(dialog));
    // dialogs_ only grows, so the index stays valid for the answer that comes later, even after
    // more dialogs open.
    std::size_t index = dialogs_.size() - 1;
    post([index](HeadlessWebView& view) { view.presentDialog(index); });
    return index;
}

void HeadlessWebView::presentDialog(std::size_t index) {
    const Dialog dialog = dialogs_[index];  // a copy: the delegate may open more
    // Records the page's answer when it comes, if the web view is still there.
    auto answer = [alive = std::weak_ptr<int>(alive_), self = this, index](const DialogAnswer& reply) {
        if (alive.expired()) return;
        Dialog& target = self->dialogs_[index];
        (reply.dropped ? target.dropped : target.answered) = true;
        if (target.kind == Dialog::Kind::Confirm) target.confirmed = reply.confirmed;
        if (target.kind == Dialog::Kind::Prompt) target.text = reply.text;
    };
    switch (dialog.kind) {
    case Dialog::Kind::Alert:
        presentAlert(dialog.message, dialog.frame, std::move(answer));
        break;
    case Dialog::Kind::Confirm:
        presentConfirm(dialog.message, dialog.frame, std::move(answer));
        break;
    case Dialog::Kind::Prompt:
        presentPrompt(dialog.message, dialog.defaultText, dialog.frame, std::move(answer));
        break;
    }
}

}  // namespace platform::headless
