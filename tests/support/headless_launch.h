#pragma once
// One client launch for a test, over a fresh private storage directory that is removed at the end.
// relaunch() drops the running launch (every object of the client) and starts a new one over the
// same storage, the way a test shows what survives a restart or a crash.
//
//     vorntest::HeadlessLaunch app({.connectTo = server.connectTo()});
//     ... drive app.context(), app.runLoop() ...
//     app.relaunch();
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_platform.h"
#include "platform/launch/launch_context.h"
#include "support/temp_dir.h"

namespace vorntest {

// The repository's resources/ folder (the application bundle) and the test CA's certificate.
std::filesystem::path resourceDir();
std::string testCaFile();

struct LaunchOptions {
    // curl CONNECT_TO entries "host:port:address:port" that send the test profile's hosts to the
    // loopback stand-in server; the stand-in server tells its own.
    std::vector<std::string> connectTo;
    // The bundle's info dictionary; null: resources/Info.json.
    nlohmann::json bundleInfo = nullptr;
    bool launchNow = true;  // false: call launch() when the test has set things up
};

class HeadlessLaunch {
public:
    explicit HeadlessLaunch(LaunchOptions options = {});
    ~HeadlessLaunch();
    HeadlessLaunch(const HeadlessLaunch&) = delete;
    HeadlessLaunch& operator=(const HeadlessLaunch&) = delete;

    // Starts a launch; none may be running.
    void launch();
    // Drops the running launch without starting another (the process ended).
    void terminate();
    // terminate() then launch().
    void relaunch();
    bool running() const { return context_ != nullptr; }

    platform::LaunchContext& context();  // the running launch
    platform::headless::Controls& controls() { return platform_->controls(); }
    platform::headless::HeadlessRunLoop& runLoop() { return platform_->controls().runLoop(); }
    platform::headless::HeadlessPlatform& platform() { return *platform_; }
    // The launch's storage directory (made 0700 by the first launch), inside the temporary one.
    const std::filesystem::path& storageDir() const { return storageDir_; }

    // Where the test profile's hosts are reached from the next launch on.
    void setConnectTo(std::vector<std::string> entries) { platform_->options().http.connectTo = std::move(entries); }

private:
    TempDir storage_;  // declared first: it goes last
    std::filesystem::path storageDir_;
    std::unique_ptr<platform::headless::HeadlessPlatform> platform_;
    std::unique_ptr<platform::LaunchContext> context_;
};

}  // namespace vorntest
