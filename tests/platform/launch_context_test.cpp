// One launch, one context: the current launch, one at a time, singletons per launch dropped newest
// first before the services, and a relaunch that keeps the storage and nothing else.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/launch/launch_context.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

using platform::LaunchContext;
using vorntest::HeadlessLaunch;

namespace {

// Points at the record of the one test that sets it and is reset to null afterwards; the
// destructors below push into it without checking, so a First, Second or Third may only be
// destroyed while it is set.
std::vector<std::string>* destroyed = nullptr;  // the record of the test that runs

// The virtual destructor lets a derived object be destroyed through a Made pointer, so each
// derived destructor records its own name.
struct Made {
    explicit Made(std::string n) : name(std::move(n)) {}
    virtual ~Made() = default;
    std::string name;
};
struct First : Made {
    First() : Made("first") {}
    // Tagged ":no-context" if no launch context is current when First goes; the test expects the
    // bare name, so the context must outlive its singletons.
    ~First() override { destroyed->push_back(name + (LaunchContext::exists() ? "" : ":no-context")); }
};
struct Second : Made {
    Second() : Made("second") {}
    ~Second() override {
        // An earlier singleton and the services are still there while a later one goes.
        auto& context = LaunchContext::current();
        // Looked up before anything is recorded, so the tag tells whether First, made earlier, was
        // still listed while Second was being destroyed.
        bool firstThere = context.existingSingleton<First>() != nullptr;
        // The test reads this default after the relaunch, which shows that user defaults still
        // worked here and that the write reached the kept storage.
        context.userDefaults().set("second-went", true);
        // Adding and then cancelling a timer only checks that the run loop is still usable; the
        // timer never runs.
        platform::TimerId id = context.runLoop().addTimer(1, false, [] {});
        context.runLoop().cancelTimer(id);
        destroyed->push_back(name + (firstThere ? "" : ":first-gone"));
    }
};
struct Third : Made {
    Third() : Made("third") {}
    ~Third() override {
        // Tagged ":still-listed" if the context still hands out this object during its own
        // destruction; the expected bare name means an entry is delisted before its destructor
        // runs.
        bool selfListed = LaunchContext::current().existingSingleton<Third>() != nullptr;
        destroyed->push_back(name + (selfListed ? ":still-listed" : ""));
    }
};

// current() answers only between launch and terminate; a second launch of the same harness makes
// its new context current, and leaving the scope ends the launch.
TEST(LaunchContext, CurrentAnswersWhileALaunchRuns) {
    EXPECT_FALSE(LaunchContext::exists());
    {
        HeadlessLaunch app;
        EXPECT_TRUE(LaunchContext::exists());
        EXPECT_EQ(&LaunchContext::current(), &app.context());
        app.terminate();
        EXPECT_FALSE(LaunchContext::exists());
        app.launch();
        EXPECT_EQ(&LaunchContext::current(), &app.context());
    }
    EXPECT_FALSE(LaunchContext::exists());
}

// While app runs, a second platform with its own storage can neither launch nor build a
// LaunchContext from its parts, and app cannot launch again; each refusal throws logic_error and
// leaves app's context current.
TEST(LaunchContext, OnlyOneLaunchRunsAtATime) {
    HeadlessLaunch app;
    vorntest::TempDir otherDir;
    platform::headless::HeadlessPlatform other({.storageDir = otherDir.path() / "s"});
    EXPECT_THROW(other.launch(), std::logic_error);
    EXPECT_THROW(LaunchContext{other.makeParts()}, std::logic_error);
    EXPECT_EQ(&LaunchContext::current(), &app.context());
    EXPECT_THROW(app.launch(), std::logic_error);
    EXPECT_EQ(&LaunchContext::current(), &app.context());
}

TEST(LaunchContext, AMissingPartIsRefused) {
    vorntest::TempDir dir;
    platform::headless::HeadlessPlatform platform({.storageDir = dir.path() / "s"});
    auto parts = platform.makeParts();
    // Dropping one part makes construction throw invalid_argument, and the failed constructor must
    // leave no current context behind.
    parts.keychain.reset();
    EXPECT_THROW(LaunchContext{std::move(parts)}, std::invalid_argument);
    EXPECT_FALSE(LaunchContext::exists());
}

// singleton<T>(make) calls the factory only when this launch has no T yet and returns a reference
// to the stored object; existingSingleton<T> only looks, returning null when none was made.
TEST(LaunchContext, SingletonsAreMadeOncePerLaunch) {
    HeadlessLaunch app;
    int made = 0;
    auto make = [&] {
        ++made;
        return std::make_shared<std::string>("one");
    };
    EXPECT_EQ(app.context().existingSingleton<std::string>(), nullptr);
    std::string& a = app.context().singleton<std::string>(make);
    std::string& b = app.context().singleton<std::string>(make);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(app.context().existingSingleton<std::string>(), &a);

    // The relaunch drops the launch's singletons, so the next call runs the factory again and made
    // goes from 1 to 2.
    app.relaunch();
    EXPECT_EQ(app.context().existingSingleton<std::string>(), nullptr);
    app.context().singleton<std::string>(make);
    EXPECT_EQ(made, 2);
}

TEST(LaunchContext, SingletonsGoNewestFirstWhileTheServicesAreStillThere) {
    std::vector<std::string> record;
    destroyed = &record;
    {
        HeadlessLaunch app;
        app.context().singleton<First>();
        app.context().singleton<Second>();
        app.context().singleton<Third>();
        // The relaunch destroys Third, Second and First, the reverse of creation; every tag stays
        // off only if First outlives Second, the context outlives First, and Third is delisted
        // before its destructor.
        app.relaunch();
        EXPECT_EQ(record, (std::vector<std::string>{"third", "second", "first"}));
        // The default written inside Second's destructor is readable in the new launch, since the
        // storage is kept.
        EXPECT_EQ(app.context().userDefaults().object("second-went"), nlohmann::json(true));
    }
    // Reset so that no later test writes into this test's record, which is about to go out of
    // scope.
    destroyed = nullptr;
}

TEST(LaunchContext, ARelaunchDropsUnrunTasksAndTimersAndStartsANewClock) {
    HeadlessLaunch app;
    auto sentinel = std::make_shared<int>(0);
    app.runLoop().post([sentinel] { ++*sentinel; });
    app.runLoop().addTimer(5, true, [sentinel] { ++*sentinel; });
    app.runLoop().advance(2);  // the task runs, the timer is not due
    EXPECT_EQ(*sentinel, 1);
    app.runLoop().post([sentinel] { ++*sentinel; });
    app.relaunch();
    // A count of 1 means the relaunch destroyed the queued task and the repeating timer, releasing
    // their copies of sentinel.
    EXPECT_EQ(sentinel.use_count(), 1);
    // Nothing runs on the new loop, and now() reads 100 rather than 102, so the clock restarted at
    // zero.
    app.runLoop().advance(100);
    EXPECT_EQ(*sentinel, 1);
    EXPECT_EQ(app.runLoop().now(), 100);
}

TEST(LaunchContext, StorageDirectoryIsPrivateAndKeptAcrossRelaunches) {
    // With the umask at 0, the modes checked below come from the code that creates the files, not
    // from the process mask.
    vorntest::ScopedUmask umask(0);
    HeadlessLaunch app;
    auto dir = app.context().storageDir();
    EXPECT_EQ(dir, app.storageDir());
    EXPECT_EQ(vorntest::fileMode(dir), 0700);
    app.context().userDefaults().set("cookie", "1");
    app.context().keychain().set("vnlogintype", "2");
    app.relaunch();
    EXPECT_EQ(app.context().storageDir(), dir);
    // After the relaunch the directory holds just these names: the two stores written above and
    // the lock file.
    EXPECT_EQ(vorntest::listDir(dir), (std::vector<std::string>{"defaults.json", "instance.lock", "keychain.json"}));
    EXPECT_EQ(vorntest::fileMode(dir / platform::StorageLock::kFileName), 0600);
}

TEST(LaunchContext, ControlsReachOnlyARunningLaunch) {
    // launchNow false builds the harness without launching, so the controls exist before any
    // context does.
    HeadlessLaunch app({.launchNow = false});
    EXPECT_FALSE(app.controls().launched());
    // runLoop() throws logic_error whenever no launch runs, before the first launch and again
    // after terminate.
    EXPECT_THROW(app.controls().runLoop(), std::logic_error);
    app.launch();
    EXPECT_TRUE(app.controls().launched());
    EXPECT_TRUE(app.runLoop().isMainThread());
    app.terminate();
    EXPECT_THROW(app.controls().runLoop(), std::logic_error);
    EXPECT_THROW(app.controls().fireReachabilityChange("host"), std::logic_error);
}

// The default user agent is the headless engine constant, containing "Mobile/"; a value set
// through the controls replaces it and still holds after a relaunch.
TEST(LaunchContext, TheEngineUserAgentIsFixedUntilTheTestChangesIt) {
    HeadlessLaunch app;
    std::string engine = app.context().defaultUserAgent();
    EXPECT_EQ(engine, platform::headless::kDefaultEngineUserAgent);
    EXPECT_NE(engine.find("Mobile/"), std::string::npos);
    app.controls().setEngineUserAgent("TestEngine/1.0");
    EXPECT_EQ(app.context().defaultUserAgent(), "TestEngine/1.0");
    app.relaunch();
    EXPECT_EQ(app.context().defaultUserAgent(), "TestEngine/1.0");
}

TEST(LaunchContext, TheHttpTransportTrustsTheTestCaAndReachesTheStandInServer) {
    const std::vector<std::string> entries = {"api.vorn.localhost:443:127.0.0.1:40443"};
    // The http options carry these connect-to entries along with the test CA file.
    HeadlessLaunch app({.connectTo = entries});
    EXPECT_EQ(app.context().http().options().caFile, vorntest::testCaFile());
    EXPECT_EQ(app.context().http().options().connectTo, entries);
    // The new list takes effect at the relaunch and replaces the old entries instead of adding to
    // them.
    app.setConnectTo({"www.vorn.localhost:80:127.0.0.1:40080"});
    app.relaunch();
    EXPECT_EQ(app.context().http().options().connectTo,
              (std::vector<std::string>{"www.vorn.localhost:80:127.0.0.1:40080"}));
}

}  // namespace
