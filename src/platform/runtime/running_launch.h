#pragma once
// The running launch as the folders below launch/ see it. The launch context owns every service of
// a launch and sits above every other folder of the platform, so a class below it reaches a service
// through an accessor of the service's own class instead: RunLoop::main(),
// NotificationCenter::defaultCenter(), Bundle::main(), PaymentQueue::defaultQueue(),
// BackgroundQueue::global(), Screen::main(), Application::shared(), SocialApps::installed().
// launch/shared_instances.cpp defines them all; each aborts when no launch is running.
namespace platform {

// Whether a launch is running; ask before an accessor where none may be.
bool launchRunning();

}  // namespace platform
