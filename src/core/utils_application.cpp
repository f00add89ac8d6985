#include "core/rotation_flag_owner.h"
#include "core/utils.h"
#include "platform/launch/launch_context.h"

RotationFlagOwner* Utils::applicationDelegate() {
    return dynamic_cast<RotationFlagOwner*>(platform::LaunchContext::current().application().delegate());
}

void Utils::resetOrientation(bool allowRotation) {
    if (RotationFlagOwner* delegate = applicationDelegate()) delegate->setAllowRotation(allowRotation);
    platform::LaunchContext& launch = platform::LaunchContext::current();
    launch.device().orientation = platform::DeviceOrientation::Portrait;
    launch.application().setStatusBarOrientation(platform::InterfaceOrientation::Portrait);
}
