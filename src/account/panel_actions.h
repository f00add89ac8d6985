#pragma once
// Button actions that call back into the root controller. They hold it weakly: a panel's button
// may outlive the controller in a view tree that someone still holds, and must do nothing then.
#include <string>

#include "platform/views/control.h"

class tarnuVc;

namespace account {

using SenderMethod = void (tarnuVc::*)(platform::Control& sender);
using PlainMethod = void (tarnuVc::*)();

// Adds `method` of `controller` for touch-up-inside, under `actionName`.
void addControllerAction(platform::Control& control, tarnuVc& controller, const std::string& actionName,
                         SenderMethod method);
void addControllerAction(platform::Control& control, tarnuVc& controller, const std::string& actionName,
                         PlainMethod method);

}  // namespace account
