/*
 * The engine's navigation and dialog reports pass through here before any delegate hears them.
 * Policy questions and dialogs wrap the engine's answer in exactlyOnce, whose fallback answers
 * Cancel or a dropped default answer. Counters give each completion a name in the violation notes.
 * The load_ state filters navigation reports, so the main frame's load is told start, commit and
 * finish in that order. Script message handlers are kept by name in registration order.
 */
#include "platform/web/web_view.h"

#include <algorithm>

namespace platform {

WebView::WebView(Rect frame, const WebViewConfiguration& configuration, std::string userAgent)
    : View(frame), userAgent_(std::move(userAgent)) {
    // Null handlers are skipped, so messageHandlerNames lists only names that can receive
    // messages.
    for (const auto& [name, handler] : configuration.messageHandlers)
        if (handler) messageHandlers_.emplace_back(name, handler);
}

// ---- the application's side --------------------------------------------------------------------

void WebView::removeScriptMessageHandler(const std::string& name) {
    // erase_if removes every entry with the name, duplicates included. Zero removed means the name
    // was not registered, so the backend is not told.
    if (std::erase_if(messageHandlers_, [&](const auto& entry) { return entry.first == name; }) == 0) return;
    doRemoveScriptMessageHandler(name);
}

std::vector<std::string> WebView::messageHandlerNames() const {
    std::vector<std::string> names;
    for (const auto& entry : messageHandlers_) names.push_back(entry.first);
    return names;
}

ScriptMessageHandler* WebView::messageHandler(const std::string& name) const {
    auto registered = std::find_if(messageHandlers_.begin(), messageHandlers_.end(),
                                   [&](const auto& entry) { return entry.first == name; });
    // When a name is registered twice, the first entry wins.
    return registered == messageHandlers_.end() ? nullptr : registered->second;
}

bool WebView::hasScriptMessageHandler(const std::string& name) const { return messageHandler(name) != nullptr; }

void WebView::deliverScriptMessage(const ScriptMessage& message) {
    // A message whose handler was removed meanwhile is dropped without notice.
    if (ScriptMessageHandler* handler = messageHandler(message.name)) handler->didReceiveScriptMessage(*this, message);
}

// ---- navigations -------------------------------------------------------------------------------

void WebView::decideNavigationAction(const NavigationAction& action, std::function<void(NavigationPolicy)> answer) {
    // The post-increment numbers the questions from 0, so the first is noted as "action policy
    // question 0". answer is copied into both the wrapped answer and the Cancel fallback.
    auto decide =
        exactlyOnce<NavigationPolicy>(violations_, "action policy question " + std::to_string(actionQuestions_++),
                                      answer, [answer] { answer(NavigationPolicy::Cancel); });
    // With no delegate, the wrapped completion is called at once with Allow. That marks it
    // answered, so no violation is noted.
    if (navigationDelegate_) navigationDelegate_->decidePolicyForNavigationAction(*this, action, std::move(decide));
    else decide(NavigationPolicy::Allow);
}

void WebView::decideNavigationResponse(const NavigationResponse& response,
                                       std::function<void(NavigationPolicy)> answer) {
    // Response questions are numbered separately from action questions, also from 0.
    auto decide =
        exactlyOnce<NavigationPolicy>(violations_, "response policy question " + std::to_string(responseQuestions_++),
                                      answer, [answer] { answer(NavigationPolicy::Cancel); });
    if (navigationDelegate_) navigationDelegate_->decidePolicyForNavigationResponse(*this, response, std::move(decide));
    else decide(NavigationPolicy::Allow);
}

void WebView::navigationStarted() {
    // A new start resets the state even in the middle of a load, so an earlier load is abandoned
    // without being told finished or failed.
    load_ = MainFrameLoad::Provisional;
    if (navigationDelegate_) navigationDelegate_->didStartProvisionalNavigation(*this);
}

void WebView::navigationReached(const std::string& url) {
    // Outside a provisional load, for example after commit, the address is dropped.
    if (load_ != MainFrameLoad::Provisional) return;
    if (navigationDelegate_) navigationDelegate_->didReachMainFrameAddress(*this, url);
}

void WebView::navigationRedirected() {
    if (load_ != MainFrameLoad::Provisional) return;
    if (navigationDelegate_) navigationDelegate_->didReceiveServerRedirect(*this);
}

void WebView::navigationCommitted() {
    // A commit counts only after a start, and a second commit is ignored because the state is then
    // Committed.
    if (load_ != MainFrameLoad::Provisional) return;
    load_ = MainFrameLoad::Committed;
    if (navigationDelegate_) navigationDelegate_->didCommitNavigation(*this);
}

void WebView::navigationFinished() {
    if (load_ != MainFrameLoad::Committed) return;  // failed (or never committed): not finished
    // Returning to None makes a repeated finish a no-op.
    load_ = MainFrameLoad::None;
    if (navigationDelegate_) navigationDelegate_->didFinishNavigation(*this);
}

void WebView::navigationFailed(const std::string& error) {
    // The state is read before it is cleared. Clearing it on every failure means a later
    // navigationFinished for this load is ignored.
    bool provisional = load_ == MainFrameLoad::Provisional;
    load_ = MainFrameLoad::None;
    if (provisional && navigationDelegate_) navigationDelegate_->didFailProvisionalNavigation(*this, error);
}

void WebView::contentProcessTerminated() {
    if (navigationDelegate_) navigationDelegate_->webContentProcessDidTerminate(*this);
}

// ---- page dialogs ------------------------------------------------------------------------------

void WebView::presentAlert(const std::string& message, const FrameInfo& frame,
                           std::function<void(const DialogAnswer&)> answer) {
    // dialogs_ numbers alerts, confirms and prompts in one sequence, so an alert followed by a
    // confirm are dialogs 0 and 1. Without a UI delegate, engineDialogs_ answers at once with the
    // base defaults.
    auto done = exactlyOnce<>(
        violations_, "completion of dialog " + std::to_string(dialogs_++), [answer] { answer(DialogAnswer{}); },
        [answer] { answer(DialogAnswer{.dropped = true}); });
    (uiDelegate_ ? *uiDelegate_ : engineDialogs_).runJavaScriptAlert(*this, message, frame, std::move(done));
}

void WebView::presentConfirm(const std::string& message, const FrameInfo& frame,
                             std::function<void(const DialogAnswer&)> answer) {
    // The delegate's bool becomes confirmed. A dropped confirm answers with confirmed false and
    // dropped set.
    auto done = exactlyOnce<bool>(
        violations_, "completion of dialog " + std::to_string(dialogs_++),
        [answer](bool confirmed) { answer(DialogAnswer{.confirmed = confirmed}); },
        [answer] { answer(DialogAnswer{.dropped = true}); });
    (uiDelegate_ ? *uiDelegate_ : engineDialogs_).runJavaScriptConfirm(*this, message, frame, std::move(done));
}

void WebView::presentPrompt(const std::string& prompt, const std::optional<std::string>& defaultText,
                            const FrameInfo& frame, std::function<void(const DialogAnswer&)> answer) {
    // A nullopt from the delegate stays nullopt in text, which the page sees as null.
    auto done = exactlyOnce<std::optional<std::string>>(
        violations_, "completion of dialog " + std::to_string(dialogs_++),
        [answer](std::optional<std::string> text) { answer(DialogAnswer{.text = std::move(text)}); },
        [answer] { answer(DialogAnswer{.dropped = true}); });
    (uiDelegate_ ? *uiDelegate_ : engineDialogs_)
        .runJavaScriptTextInput(*this, prompt, defaultText, frame, std::move(done));
}

}  // namespace platform
