#pragma once
// The base of views that answer touches with target-actions: buttons and text fields.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/views/view.h"

namespace platform {

enum class ControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(Rect frame = {}) : View(frame) {}

    // Adds a target-action for `event`. The pair of target and action name identifies it: adding the
    // same pair for the same event again changes nothing (the first action stays), as on the phone.
    void addTarget(const void* target, std::string actionName, Action action, ControlEvent event);
    // Removes the pair for `event`; an empty name removes every action of the target for it.
    void removeTarget(const void* target, const std::string& actionName, ControlEvent event);
    std::size_t actionCount(ControlEvent event) const;

    // Runs the actions of `event` in the order they were added. An action added or removed by one
    // of them takes effect from the next event on.
    void sendActions(ControlEvent event);

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool selected() const { return selected_; }
    void setSelected(bool s) { selected_ = s; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { horizontalAlignment_ = a; }
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { verticalAlignment_ = a; }

private:
    struct TargetAction {
        const void* target;
        std::string name;
        ControlEvent event;
        Action action;
    };
    std::vector<TargetAction> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

}  // namespace platform
