// The application object: life cycle calls, the session's idle held off while active, opening other
// apps and which URLs may leave.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/launch/launch_context.h"
#include "platform/net/url_open_policy.h"
#include "platform/views/application.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Records every delegate call. It turns the idle timer off on becoming active and back on in the
// background, which the idle test relies on. didFinishLaunching pushes its entry and returns true
// through the comma operator.
struct LifeCycleRecorder : ApplicationDelegate {
    std::vector<std::string> calls;
    bool didFinishLaunching(Application&) override { return calls.push_back("launch"), true; }
    void didBecomeActive(Application& app) override {
        calls.push_back("active");
        app.setIdleTimerDisabled(true);
    }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didEnterBackground(Application& app) override {
        calls.push_back("background");
        app.setIdleTimerDisabled(false);
    }
    void willEnterForeground(Application&) override { calls.push_back("foreground"); }
    void willTerminate(Application&) override { calls.push_back("terminate"); }
    bool openURL(Application&, const std::string& url, const std::string& source) override {
        calls.push_back("open " + url + " from " + source);
        return true;
    }
};

// launch() brings launch then active, and background brings resign then background. Foreground
// brings foreground then active again, and the idle timer follows the delegate each time.
TEST(Application, LifeCycleCallsReachTheDelegateInThePlatformsOrder) {
    vorntest::HeadlessLaunch launch;
    auto& app = launch.context().application();
    auto delegate = std::make_shared<LifeCycleRecorder>();
    app.setDelegate(delegate);
    EXPECT_TRUE(app.launch());
    EXPECT_TRUE(app.idleTimerDisabled());
    app.enterBackground();
    EXPECT_EQ(app.state(), ApplicationState::Background);
    EXPECT_FALSE(app.idleTimerDisabled());
    app.enterForeground();
    EXPECT_TRUE(app.idleTimerDisabled());
    EXPECT_TRUE(app.handleIncomingURL("wx123://oauth?code=1", "com.tencent.xin"));
    app.terminate();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active",
                                        "open wx123://oauth?code=1 from com.tencent.xin", "terminate"}));
}

// What the session hears from the application: true for each hold, false for each release.
struct RecordingInhibitor : IdleInhibitor {
    // The list is shared so that it outlives the inhibitor and can show the gone entry once the
    // launch context is destroyed.
    explicit RecordingInhibitor(std::shared_ptr<std::vector<std::string>> heard) : heard(std::move(heard)) {}
    ~RecordingInhibitor() override { heard->push_back("gone"); }
    void setInhibited(bool inhibited) override { heard->push_back(inhibited ? "hold" : "release"); }
    std::shared_ptr<std::vector<std::string>> heard;
};

// A hold needs the app both active and with the idle timer off. Traced step by step: launch holds,
// resign releases and becomeActive holds. Then background releases, foreground holds and
// setIdleTimerDisabled(false) releases. The repeated false adds nothing, true holds, terminate
// releases, and destroying the launch drops the inhibitor.
TEST(Application, TheSessionsIdleIsHeldOffWhileActiveWithTheIdleTimerOff) {
    vorntest::TempDir dir;
    headless::HeadlessPlatform platform({.storageDir = dir.path() / "s"});
    LaunchContext::Parts parts = platform.makeParts();
    auto heard = std::make_shared<std::vector<std::string>>();
    // The recording inhibitor replaces the platform's own before the context is built from the
    // parts.
    parts.idleInhibitor = std::make_unique<RecordingInhibitor>(heard);
    auto launch = std::make_unique<LaunchContext>(std::move(parts));
    Application& app = launch->application();
    app.setDelegate(std::make_shared<LifeCycleRecorder>());  // the idle timer off while active, on in the background

    app.launch();
    EXPECT_TRUE(app.idleInhibited());
    app.resignActive();  // another window takes the input: the timer stays off, the session may idle
    EXPECT_TRUE(app.idleTimerDisabled());
    EXPECT_FALSE(app.idleInhibited());
    app.becomeActive();
    app.enterBackground();
    app.enterForeground();
    app.setIdleTimerDisabled(false);
    app.setIdleTimerDisabled(false);
    app.setIdleTimerDisabled(true);
    app.terminate();
    EXPECT_FALSE(app.idleInhibited());
    launch.reset();
    EXPECT_EQ(*heard, (std::vector<std::string>{"hold", "release", "hold", "release", "hold", "release", "hold",
                                                "release", "gone"}));
}

// Without an opener openURL returns false, but every call is recorded, refused ones included, so
// three URLs appear.
TEST(Application, OpenURLIsRecordedAndAnsweredByTheOpener) {
    vorntest::HeadlessLaunch launch;
    auto& app = launch.context().application();
    EXPECT_FALSE(app.openURL("weixin://app")) << "no opener: no app claims the scheme";
    // The opener allows only mailto and weixin, so the javascript URL is refused.
    app.setUrlOpener([](const std::string& url) { return mayOpenExternally(url, {"mailto", "weixin"}); });
    EXPECT_TRUE(app.openURL("weixin://app"));
    EXPECT_FALSE(app.openURL("javascript:alert(1)"));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"weixin://app", "weixin://app", "javascript:alert(1)"}));
}

// Listing a scheme is not enough: file and javascript are refused even when listed, whatever their
// case. A scheme must also start with a letter and contain no space or tab.
TEST(UrlOpenPolicy, OnlyListedSchemesLeaveAndDangerousOnesNever) {
    const std::vector<std::string> allowed = {"mailto", "weixin", "itms-apps", "file", "JavaScript"};
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"mailto:a@b.c", true},
        {"WeiXin://app/123", true},  // schemes compare without case
        {"itms-apps://itunes.example/app", true},
        {"https://example.com", false},  // not listed
        {"file:///etc/passwd", false},   // listed, but never
        {"javascript:alert(1)", false},
        {"JAVASCRIPT:alert(1)", false},
        {"data:text/html,<script>", false},
        {"about:blank", false},
        {"blob:https://x/1", false},
        {" mailto:a@b.c", false},  // not a well-formed scheme
        {"java\tscript:alert(1)", false},
        {"no-scheme-here", false},
        {":empty", false},
    };
    for (const auto& c : cases) EXPECT_EQ(mayOpenExternally(c.url, allowed), c.opens) << c.url;
    // urlScheme lower-cases the scheme and gives nothing when it starts with a digit.
    EXPECT_EQ(urlScheme("Weixin://x"), "weixin");
    EXPECT_EQ(urlScheme("1abc:x"), std::nullopt);
}

}  // namespace
