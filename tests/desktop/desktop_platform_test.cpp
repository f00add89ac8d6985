// A desktop launch: where its stores live, which keychain it picks without a Secret Service, which
// user agent its web views announce, and how it allocates large blocks.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gtk/render/gtk_window_host.h"
#include "platform/gtk/session/gtk_platform.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DesktopPlatform : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::gtk::initializeDesktop()) << "no display"; }

    vorntest::TempDir home;
    ScopedEnv config{"XDG_CONFIG_HOME", home.path().string()};
    ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};  // no Secret Service can answer
    ScopedEnv runtime{"XDG_RUNTIME_DIR", std::nullopt};
};

TEST_F(DesktopPlatform, StoresLiveInAPrivateConfigFolderWithAFileKeychainThatSurvivesARelaunch) {
    vorntest::ScopedUmask umask(0);
    auto storage = home.path() / "vorn-tarnu";
    {
        platform::LaunchContext context(platform::gtk::makeDesktopParts({}));
        EXPECT_EQ(context.storageDir(), storage);
        EXPECT_EQ(vorntest::fileMode(storage), 0700);
        EXPECT_TRUE(context.keychain().set("fastloginpwd", "secret"));
        EXPECT_EQ(vorntest::fileMode(storage / "keychain.json"), 0600);
        EXPECT_EQ(context.bundle().infoValue("CFBundleVersion"), "1.2");  // the bundle's Info.json
    }
    platform::LaunchContext relaunched(platform::gtk::makeDesktopParts({}));
    EXPECT_EQ(relaunched.keychain().get("fastloginpwd"), "secret");
}

TEST_F(DesktopPlatform, WebViewsAnnounceTheRegisteredUserAgentElseTheEngines) {
    platform::LaunchContext context(platform::gtk::makeDesktopParts({}));
    std::string engine = context.defaultUserAgent();
    EXPECT_NE(engine.find("AppleWebKit"), std::string::npos) << engine;
    EXPECT_EQ(context.makeWebView({}, {})->userAgent(), engine);

    std::string own = engine + ";aid:123456;vorntarnuqy:1.20;wxInstalled:NO;webLoginhidden:YES;";
    context.userDefaults().registerDefaults({{"UserAgent", own}});
    auto view = context.makeWebView(platform::Rect(0, 20, 375, 647), {});
    EXPECT_EQ(view->userAgent(), own);

    // The window takes the view; the view may go first.
    platform::gtk::GtkWindowHost window("vorn-tarnu");
    window.setWebView(dynamic_cast<platform::gtk::GtkWebView&>(*view));
    view.reset();
}

// Whether a large block asked for after a larger one was freed comes mapped.
bool largeBlockAfterALargerFreedOneIsMapped() {
    constexpr std::size_t kScratch = 16 << 20;
    constexpr std::size_t kBlock = 1 << 20;
    // glibc marks a mapped block in the size word just before it.
    constexpr std::size_t kMappedBit = 0x2;
    // Volatile, so that the compiler keeps each allocation.
    void* volatile scratch = std::malloc(kScratch);
    std::free(scratch);
    void* volatile block = std::malloc(kBlock);
    const std::size_t sizeWord = static_cast<const std::size_t*>(block)[-1];
    std::free(block);
    return (sizeWord & kMappedBit) != 0;
}

// A large block let go during start-up must not send the renderer's large blocks into the heap.
// Checked in a process of its own, as young as a launch: in this one, blocks freed by earlier tests
// lie in the heap and are handed out again whatever the threshold.
TEST_F(DesktopPlatform, LargeBlocksStayMappedAfterALargerOneIsFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(largeBlockAfterALargerFreedOneIsMapped() ? 0 : 1), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
