/*
 * Finds the application's delegate through the launch context and uses it to store the rotation
 * flag before forcing portrait.
 */
#include "app/vorn_tarnu_app_delegate.h"
#include "core/utils.h"
#include "platform/launch/launch_context.h"

VornTarnuAppDelegate* Utils::applicationDelegate() {
    // dynamic_cast gives null when there is no delegate or it is of another type.
    return dynamic_cast<VornTarnuAppDelegate*>(platform::LaunchContext::current().application().delegate());
}

void Utils::resetOrientation(bool allowRotation) {
    if (VornTarnuAppDelegate* delegate = applicationDelegate()) delegate->setAllowRotation(allowRotation);
    platform::LaunchContext& launch = platform::LaunchContext::current();
    // Portrait is set even when no delegate took the flag.
    launch.device().orientation = platform::DeviceOrientation::Portrait;
    launch.application().setStatusBarOrientation(platform::InterfaceOrientation::Portrait);
}
