/*
 * Stores target-actions in the order they were added and runs those of one event when the control
 * sends it.
 */
#include "platform/views/control.h"

#include <algorithm>

namespace platform {

void Control::addTarget(const void* target, std::string actionName, Action action, ControlEvent event) {
    for (const auto& entry : actions_)
        if (entry.target == target && entry.name == actionName && entry.event == event) return;
    actions_.push_back({target, std::move(actionName), event, std::move(action)});
}

void Control::removeTarget(const void* target, const std::string& actionName, ControlEvent event) {
    std::erase_if(actions_, [&](const TargetAction& entry) {
        // An empty name matches every action of the target for that event.
        return entry.target == target && entry.event == event && (actionName.empty() || entry.name == actionName);
    });
}

std::size_t Control::actionCount(ControlEvent event) const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [event](const TargetAction& e) { return e.event == event; }));
}

void Control::sendActions(ControlEvent event) {
    // The actions are copied out first, so an action that adds or removes entries cannot disturb
    // the loop over actions_.
    std::vector<Action> toRun;
    for (const auto& entry : actions_)
        if (entry.event == event && entry.action) toRun.push_back(entry.action);
    // An action may drop the last reference to this control (a panel removed by its own button).
    auto keepAlive = weak_from_this().lock();
    for (auto& action : toRun) action(*this);
}

}  // namespace platform
