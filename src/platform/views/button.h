#pragma once
// A button: title, title colour, image and background image per control state, and target-actions.
// A tap (Window::tap, or handleTap from the backend) sends touch-down and then touch-up-inside.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/views/control.h"
#include "platform/views/font.h"
#include "platform/views/image.h"

namespace platform {

// States combine as bits; Normal is none of them.
enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

class Button : public Control {
public:
    // What the phone's initialiser with a frame makes: a custom-type button.
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::Custom);
    // The phone's class factory: a button of that type with a zero frame.
    static std::shared_ptr<Button> make(ButtonType type = ButtonType::Custom, Rect frame = {});

    ButtonType buttonType() const { return type_; }

    // Values set for exactly this state; nullopt / nullptr when none is.
    void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
    std::optional<std::string> title(ControlState state = ControlState::Normal) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::Normal);
    std::optional<Color> titleColor(ControlState state = ControlState::Normal) const;
    void setImage(ImagePtr image, ControlState state = ControlState::Normal);
    ImagePtr image(ControlState state = ControlState::Normal) const;
    void setBackgroundImage(ImagePtr image, ControlState state = ControlState::Normal);
    ImagePtr backgroundImage(ControlState state = ControlState::Normal) const;

    // What the button shows in its present state, falling back to the normal state's value.
    ControlState state() const;
    std::optional<std::string> currentTitle() const;
    Color currentTitleColor() const;
    ImagePtr currentImage() const;
    ImagePtr currentBackgroundImage() const;

    Font titleFont() const { return titleFont_; }
    void setTitleFont(Font font) { titleFont_ = font; }
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets insets) { contentInsets_ = insets; }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets insets) { titleInsets_ = insets; }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets insets) { imageInsets_ = insets; }

    // A disabled button takes the tap and does nothing with it.
    bool handleTap() override;
    const char* kind() const override { return "Button"; }

private:
    template <class T>
    using PerState = std::map<ControlState, T>;
    template <class T>
    static T current(const PerState<T>& values, ControlState state, T none);

    ButtonType type_;
    PerState<std::optional<std::string>> titles_;
    PerState<std::optional<Color>> titleColors_;
    PerState<ImagePtr> images_;
    PerState<ImagePtr> backgroundImages_;
    Font titleFont_ = Font::systemFont(15);
    EdgeInsets contentInsets_, titleInsets_, imageInsets_;
};

}  // namespace platform
