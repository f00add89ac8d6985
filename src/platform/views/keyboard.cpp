/*
 * Tracks whether the keyboard is shown and how tall it is, derives its frame from the main
 * screen's bounds, and posts the will and did notifications through the default notification
 * center. Each notification carries the begin and end frames as JSON objects and a fixed animation
 * duration; rectToJson and rectFromJson are the two halves of that encoding.
 */
#include "platform/views/keyboard.h"

#include "platform/runtime/notification_center.h"
#include "platform/views/screen.h"

namespace platform {

namespace {
constexpr double kAnimationDuration = 0.25;
}

nlohmann::json rectToJson(Rect rect) {
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

// A missing key or a non-numeric value yields nullopt; extra keys are ignored.
std::optional<Rect> rectFromJson(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    double parts[4];
    const char* keys[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        auto it = value.find(keys[i]);
        if (it == value.end() || !it->is_number()) return std::nullopt;
        parts[i] = it->get<double>();
    }
    return Rect(parts[0], parts[1], parts[2], parts[3]);
}

Rect Keyboard::shownFrame() const {
    Rect screen = Screen::main().bounds();
    // Flush with the screen's bottom edge: a 667-point-tall screen and height 216 give y 451.
    return Rect(0, screen.height() - height_, screen.width(), height_);
}

Rect Keyboard::hiddenFrame() const {
    Rect screen = Screen::main().bounds();
    // Just below the bottom edge, y 667 on that screen, so moving between the two frames shifts it
    // by exactly its height.
    return Rect(0, screen.height(), screen.width(), height_);
}

Rect Keyboard::frame() const { return shown_ ? shownFrame() : hiddenFrame(); }

void Keyboard::show() {
    // When already shown, begin and end are both the shown frame, so observers see no movement.
    Rect begin = shown_ ? shownFrame() : hiddenFrame();
    shown_ = true;
    post(kKeyboardWillShowNotification, begin, shownFrame());
    if (shown_) post(kKeyboardDidShowNotification, begin, shownFrame());
}

void Keyboard::hide() {
    if (!shown_) return;
    shown_ = false;
    post(kKeyboardWillHideNotification, shownFrame(), hiddenFrame());
    if (!shown_) post(kKeyboardDidHideNotification, shownFrame(), hiddenFrame());
}

void Keyboard::post(const char* name, Rect begin, Rect end) {
    NotificationCenter::defaultCenter().post(name, nullptr,
                                             {{kKeyboardFrameBeginUserInfoKey, rectToJson(begin)},
                                              {kKeyboardFrameEndUserInfoKey, rectToJson(end)},
                                              {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration}});
}

}  // namespace platform
