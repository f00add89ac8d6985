#pragma once
// The on-screen keyboard. It shows when a text field becomes first responder (again for each field
// that takes over) and hides when editing ends, posting the phone's keyboard notifications with the
// keyboard's frame, in screen points, in their user info. A backend or a test may also show or hide
// it directly.
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/base/geometry.h"

namespace platform {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
// User-info keys: the frame before and after the keyboard moved, as {"x","y","width","height"}.
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

nlohmann::json rectToJson(Rect rect);
// nullopt unless `value` is an object with the four numbers.
std::optional<Rect> rectFromJson(const nlohmann::json& value);

class Keyboard {
public:
    bool isShown() const { return shown_; }
    double height() const { return height_; }
    // Takes effect at the next show.
    void setHeight(double height) { height_ = height; }
    // Where it stands on the screen while shown; below the screen's bottom edge while hidden.
    Rect frame() const;

    // Posts will-show and did-show, also when it shows already (a new field took over).
    void show();
    // Posts will-hide and did-hide; nothing when hidden already.
    void hide();

private:
    Rect shownFrame() const;
    Rect hiddenFrame() const;
    void post(const char* name, Rect begin, Rect end);

    double height_ = 216;
    bool shown_ = false;
};

}  // namespace platform
