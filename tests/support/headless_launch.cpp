/*
 * Sets up one headless platform per test over a storage directory and creates or drops its launch
 * context on demand. launch, terminate and relaunch only swap the context, so storage and platform
 * outlive a restart.
 */
#include "support/headless_launch.h"

#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

namespace vorntest {

std::filesystem::path resourceDir() { return VORN_RESOURCE_DIR; }

std::string testCaFile() { return VORN_TEST_CA_FILE; }

HeadlessLaunch::HeadlessLaunch(LaunchOptions options) : storageDir_(std::move(options.storageDir)) {
    // Without a given directory, a new temporary one is made and its "storage" subfolder is used.
    if (storageDir_.empty()) storageDir_ = ownStorage_.emplace("vorn-launch").path() / "storage";
    platform::headless::Options platformOptions;
    platformOptions.storageDir = storageDir_;
    platformOptions.resourceDir = resourceDir();
    platformOptions.bundleInfo = std::move(options.bundleInfo);
    platformOptions.http.caFile = testCaFile();
    platformOptions.http.connectTo = std::move(options.connectTo);
    platform_ = std::make_unique<platform::headless::HeadlessPlatform>(std::move(platformOptions));
    // Misusing the payment queue throws on the phone; here it fails the test (a test that wants
    // to see the misuse sets its own handler).
    platform_->controls().payments().onQueueError([](const std::string& what) { ADD_FAILURE() << what; });
    if (options.launchNow) launch();
}

// The context is dropped in the destructor body, before the platform it came from goes.
HeadlessLaunch::~HeadlessLaunch() { terminate(); }

void HeadlessLaunch::launch() {
    // Only one context may run at a time; relaunch() calls terminate() first for this reason.
    if (context_) throw std::logic_error("HeadlessLaunch::launch: a launch is running");
    context_ = platform_->launch();
}

void HeadlessLaunch::terminate() { context_.reset(); }

void HeadlessLaunch::relaunch() {
    terminate();
    launch();
}

platform::LaunchContext& HeadlessLaunch::context() {
    if (!context_) throw std::logic_error("HeadlessLaunch::context: no launch is running");
    return *context_;
}

}  // namespace vorntest
