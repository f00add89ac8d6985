/*
 * Keeps a button's titles, colours and images per state in maps keyed by the combined state bits,
 * and works out what it shows now from the Control flags. state() builds the bit set, current()
 * looks it up and falls back to Normal, and handleTap turns a tap into two control events.
 */
#include "platform/views/button.h"

namespace platform {

namespace {

ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

template <class Map, class T>
void put(Map& values, ControlState state, T value, bool none) {
    // Setting nothing erases the entry, so lookups for that state fall back to Normal instead of
    // finding an empty value.
    if (none) values.erase(state);
    else values[state] = std::move(value);
}

}  // namespace

Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {}

std::shared_ptr<Button> Button::make(ButtonType type, Rect frame) { return std::make_shared<Button>(frame, type); }

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    bool none = !title.has_value();
    put(titles_, state, std::move(title), none);
}

std::optional<std::string> Button::title(ControlState state) const {
    auto it = titles_.find(state);
    return it != titles_.end() ? it->second : std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    bool none = !color.has_value();
    put(titleColors_, state, color, none);
}

std::optional<Color> Button::titleColor(ControlState state) const {
    auto it = titleColors_.find(state);
    return it != titleColors_.end() ? it->second : std::nullopt;
}

void Button::setImage(ImagePtr image, ControlState state) {
    bool none = !image;
    put(images_, state, std::move(image), none);
}

ImagePtr Button::image(ControlState state) const {
    auto it = images_.find(state);
    return it != images_.end() ? it->second : nullptr;
}

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
    bool none = !image;
    put(backgroundImages_, state, std::move(image), none);
}

ImagePtr Button::backgroundImage(ControlState state) const {
    auto it = backgroundImages_.find(state);
    return it != backgroundImages_.end() ? it->second : nullptr;
}

ControlState Button::state() const {
    ControlState s = ControlState::Normal;
    // The bits add up: a button that is highlighted and selected has state 5, which matches only
    // an entry set for exactly that combination.
    if (highlighted()) s = s | ControlState::Highlighted;
    if (!enabled()) s = s | ControlState::Disabled;
    if (selected()) s = s | ControlState::Selected;
    return s;
}

template <class T>
T Button::current(const PerState<T>& values, ControlState state, T none) {
    // The lookup needs the exact combination. With values only for Highlighted and Normal, the
    // state Highlighted|Selected gets the Normal value.
    if (auto it = values.find(state); it != values.end()) return it->second;
    if (auto it = values.find(ControlState::Normal); it != values.end()) return it->second;
    return none;
}

std::optional<std::string> Button::currentTitle() const {
    return current<std::optional<std::string>>(titles_, state(), std::nullopt);
}

Color Button::currentTitleColor() const {
    // Custom buttons draw white titles by default, system buttons the tint blue.
    Color fallback = type_ == ButtonType::Custom ? Color::white() : Color::rgb255(0, 122, 255);
    // An explicit title colour for the state or for Normal wins; the type's default applies only
    // when neither exists.
    return current<std::optional<Color>>(titleColors_, state(), std::nullopt).value_or(fallback);
}

ImagePtr Button::currentImage() const { return current<ImagePtr>(images_, state(), nullptr); }

ImagePtr Button::currentBackgroundImage() const { return current<ImagePtr>(backgroundImages_, state(), nullptr); }

bool Button::handleTap() {
    // A disabled button still reports the tap as handled, so the tap goes no further, but it sends
    // no events.
    if (!enabled()) return true;
    sendActions(ControlEvent::TouchDown);
    sendActions(ControlEvent::TouchUpInside);
    return true;
}

}  // namespace platform
