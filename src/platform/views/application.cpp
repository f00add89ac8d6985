/*
 * Drives the application through its life-cycle states and tells the delegate at each step,
 * keeping the idle inhibition, the record of opened URLs and the key window alongside. After every
 * state change it calls updateIdleInhibition, which works out the inhibition from the idle-timer
 * flag and the state and passes on only real changes.
 */
#include "platform/views/application.h"

#include "platform/views/text_field.h"
#include "platform/views/window.h"

namespace platform {

Application::Application() = default;

Application::~Application() = default;

bool Application::launch() {
    state_ = ApplicationState::Inactive;
    // Without a delegate the launch counts as done. Either way the application goes on to become
    // active, so the delegate's answer only affects what is returned.
    bool launched = !delegate_ || delegate_->didFinishLaunching(*this);
    becomeActive();
    return launched;
}

void Application::becomeActive() {
    state_ = ApplicationState::Active;
    updateIdleInhibition();
    if (delegate_) delegate_->didBecomeActive(*this);
}

void Application::resignActive() {
    if (delegate_) delegate_->willResignActive(*this);
    state_ = ApplicationState::Inactive;
    updateIdleInhibition();
}

void Application::enterBackground() {
    // Resigning first means the delegate hears willResignActive before didEnterBackground when the
    // app goes straight from active to background.
    if (state_ == ApplicationState::Active) resignActive();
    state_ = ApplicationState::Background;
    updateIdleInhibition();
    if (delegate_) delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
    if (delegate_) delegate_->willEnterForeground(*this);
    state_ = ApplicationState::Inactive;
    updateIdleInhibition();
    becomeActive();
}

void Application::terminate() {
    if (delegate_) delegate_->willTerminate(*this);
    state_ = ApplicationState::NotRunning;
    updateIdleInhibition();
}

bool Application::handleIncomingURL(const std::string& url, const std::string& sourceApplication) {
    return delegate_ && delegate_->openURL(*this, url, sourceApplication);
}

void Application::setIdleTimerDisabled(bool disabled) {
    idleTimerDisabled_ = disabled;
    updateIdleInhibition();
}

void Application::setIdleInhibitor(std::unique_ptr<IdleInhibitor> inhibitor) {
    idleInhibitor_ = std::move(inhibitor);
    // A new inhibitor is told about an inhibition that is already held, because
    // updateIdleInhibition reports only changes and would say nothing to it.
    if (idleInhibitor_ && idleInhibited_) idleInhibitor_->setInhibited(true);
}

void Application::updateIdleInhibition() {
    // Example: with the idle timer disabled while active this is true; entering the background
    // makes it false, and the inhibitor hears false once.
    const bool inhibited = idleTimerDisabled_ && state_ == ApplicationState::Active;
    if (inhibited == idleInhibited_) return;
    idleInhibited_ = inhibited;
    if (idleInhibitor_) idleInhibitor_->setInhibited(inhibited);
}

void Application::setStatusBarStyle(StatusBarStyle style, bool /*animated*/) { statusBarStyle_ = style; }

bool Application::openURL(const std::string& url) {
    // The URL is recorded before the opener is asked, so refused URLs appear in the record too.
    openedURLs_.push_back(url);
    return opener_ && opener_(url);
}

Window* Application::keyWindow() const { return keyWindow_.lock().get(); }

bool Application::sendResignFirstResponder() {
    Window* window = keyWindow();
    TextField* field = window ? window->firstResponder() : nullptr;
    return field && field->resignFirstResponder();
}

}  // namespace platform
