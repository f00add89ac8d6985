// The accessors through which the folders below launch/ reach the running launch's services.
#include "platform/launch/launch_context.h"
#include "platform/net/background_queue.h"
#include "platform/runtime/running_launch.h"

namespace platform {

bool launchRunning() { return LaunchContext::exists(); }

// Each accessor looks up current() on every call, so none can hand out an object of an earlier
// launch, and calling one with no launch aborts.
RunLoop& RunLoop::main() { return LaunchContext::current().runLoop(); }
NotificationCenter& NotificationCenter::defaultCenter() { return LaunchContext::current().notifications(); }
Bundle& Bundle::main() { return LaunchContext::current().bundle(); }
PaymentQueue& PaymentQueue::defaultQueue() { return LaunchContext::current().paymentQueue(); }
Screen& Screen::main() { return LaunchContext::current().mainScreen(); }
// The one accessor usable without a launch: it falls back to the bounds of a default-constructed
// Screen.
Rect Screen::mainBounds() { return launchRunning() ? main().bounds() : Screen().bounds(); }
Application& Application::shared() { return LaunchContext::current().application(); }
SocialApps* SocialApps::installed() { return LaunchContext::current().socialApps(); }

BackgroundQueue& BackgroundQueue::global() {
    LaunchContext& launch = LaunchContext::current();
    // A launch singleton, so each relaunch gets a fresh queue that dies with its launch; the
    // transport options are copied in when the queue is first made.
    return launch.singleton<BackgroundQueue>(
        [&launch] { return std::make_shared<BackgroundQueue>(launch.runLoop(), launch.http().options()); });
}

}  // namespace platform
