#pragma once
// The application object: life cycle, idle timer, status bar, opening other apps, the key window,
// the keyboard and the view animator. The launch context owns the one of each launch; the backend
// drives its life cycle, the system's application delegate answers it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/views/animation.h"
#include "platform/views/idle_inhibitor.h"
#include "platform/views/keyboard.h"

namespace platform {

class Application;
class Window;

enum class ApplicationState { NotRunning, Inactive, Active, Background };
enum class StatusBarStyle { Default = 0, LightContent = 1 };
// The phone's values.
enum class InterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&) { return true; }
    virtual void didBecomeActive(Application&) {}
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void willTerminate(Application&) {}
    // Another app hands a URL to this one; answers whether it was handled.
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/) {
        return false;
    }
};

class Application {
public:
    Application();
    // The running launch's application.
    static Application& shared();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application keeps its delegate for the life of the launch, as the phone's loop does.
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    ApplicationDelegate* delegate() const { return delegate_.get(); }

    // Life cycle, driven by the backend: launch, then active; resign and background; foreground and
    // active again; terminate. Each tells the delegate.
    bool launch();
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    ApplicationState state() const { return state_; }
    // A URL that another app opened this one with; the delegate's answer.
    bool handleIncomingURL(const std::string& url, const std::string& sourceApplication = {});

    bool idleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled);
    // Whether the session's idle is held off now: the idle timer is off while the application is
    // active. Each change reaches the inhibitor the backend gave, if any.
    bool idleInhibited() const { return idleInhibited_; }
    void setIdleInhibitor(std::unique_ptr<IdleInhibitor> inhibitor);
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    InterfaceOrientation statusBarOrientation() const { return orientation_; }
    void setStatusBarOrientation(InterfaceOrientation orientation) { orientation_ = orientation; }

    // Hands a URL to the app that claims its scheme. Every call is recorded; the opener decides
    // (the desktop lets only allow-listed schemes out, see url_open_policy.h). Without an opener
    // no app claims anything and the answer is false.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void setUrlOpener(std::function<bool(const std::string& url)> opener) { opener_ = std::move(opener); }

    // The key window, held weakly: its owner (the application delegate) keeps it alive.
    Window* keyWindow() const;
    std::shared_ptr<Window> keyWindowPtr() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

    // Sends resign-first-responder to whatever field edits in the key window, the way the phone's
    // sendAction with no target does. Answers whether a field took it.
    bool sendResignFirstResponder();

    Keyboard& keyboard() { return keyboard_; }
    ViewAnimator& animator() { return animator_; }

private:
    void updateIdleInhibition();

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::NotRunning;
    bool idleTimerDisabled_ = false;
    bool idleInhibited_ = false;
    std::unique_ptr<IdleInhibitor> idleInhibitor_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    std::vector<std::string> openedURLs_;
    std::function<bool(const std::string&)> opener_;
    std::weak_ptr<Window> keyWindow_;
    Keyboard keyboard_;
    ViewAnimator animator_;
};

}  // namespace platform
