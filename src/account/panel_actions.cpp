/*
 * Adds touch-up-inside targets to a control that call a tarnuVc member function, either with the
 * tapped control or with no argument. Each closure holds only a weak pointer to the controller and
 * locks it when tapped, so a tap after the controller is gone calls nothing.
 */
#include "account/panel_actions.h"

#include <memory>

#include "shell/tarnu_vc.h"

namespace account {
namespace {

// If the controller is not owned by a shared_ptr, weak_from_this gives an empty pointer, and every
// tap then does nothing.
std::weak_ptr<platform::ViewController> weakController(tarnuVc& controller) { return controller.weak_from_this(); }

}  // namespace

void addControllerAction(platform::Control& control, tarnuVc& controller, const std::string& actionName,
                         SenderMethod method) {
    control.addTarget(
        &controller, actionName,
        [weak = weakController(controller), method](platform::Control& sender) {
            // The lock must succeed for each tap; the cast back to tarnuVc relies on the pointer
            // having come from this same controller.
            if (auto alive = std::static_pointer_cast<tarnuVc>(weak.lock())) ((*alive).*method)(sender);
        },
        platform::ControlEvent::TouchUpInside);
}

void addControllerAction(platform::Control& control, tarnuVc& controller, const std::string& actionName,
                         PlainMethod method) {
    control.addTarget(
        &controller, actionName,
        [weak = weakController(controller), method](platform::Control&) {
            if (auto alive = std::static_pointer_cast<tarnuVc>(weak.lock())) ((*alive).*method)();
        },
        platform::ControlEvent::TouchUpInside);
}

}  // namespace account
