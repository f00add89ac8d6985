/*
 * Builds image views, labels and buttons with their usual settings in one call, and measures text.
 * It also slides a view up so that a text field stays above an assumed keyboard, then slides it
 * back to a remembered y. Each move is a 0.3-second animated change of the frame's y only; x,
 * width and height stay as they are.
 */
#include "core/utils.h"
#include "platform/views/animation.h"
#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "platform/views/text_measure.h"

namespace {

// The keyboard height the move assumes, and the room kept between the field and the keyboard.
constexpr double kKeyboardHeight = 216;
constexpr double kKeyboardMargin = 50;
constexpr double kMoveSeconds = 0.3;

void moveToY(platform::View& view, double y) {
    platform::animateViews(kMoveSeconds, [&view, y] {
        const platform::Rect frame = view.frame();
        view.setFrame(platform::Rect(frame.x(), y, frame.width(), frame.height()));
    });
}

}  // namespace

std::shared_ptr<platform::ImageView> Utils::imageViewWithFrame(platform::Rect frame,
                                                               std::shared_ptr<const platform::Image> image) {
    auto view = std::make_shared<platform::ImageView>(frame);
    view->setImage(std::move(image));
    return view;
}

std::shared_ptr<platform::Label> Utils::labelWithFrame(platform::Rect frame, const std::optional<std::string>& title,
                                                       platform::Font font, platform::Color textColor,
                                                       platform::Color backgroundColor,
                                                       platform::TextAlignment alignment) {
    auto label = std::make_shared<platform::Label>(frame);
    // A missing title shows as an empty label.
    label->setText(title.value_or(""));
    label->setFont(font);
    label->setTextColor(textColor);
    label->setBackgroundColor(backgroundColor);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<platform::Button> Utils::createBtnWithType(platform::ButtonType type, platform::Rect frame,
                                                           platform::Color backgroundColor) {
    auto button = platform::Button::make(type, frame);
    button->setBackgroundColor(backgroundColor);
    return button;
}

platform::Size Utils::sizeWithString(const std::string& text, platform::Font font, platform::Size maxSize) {
    return platform::measureText(text, font, maxSize);
}

void Utils::adaptiveView(platform::View& view, const platform::View& textField, float oldFrameY) {
    const platform::Rect field = textField.frame();
    // A view 600 high with a field ending at 400 gives 600 − (400 + 216 + 50) = −66, so the view
    // moves to y = −66.
    const double room = view.frame().height() - (field.y() + field.height() + kKeyboardHeight + kKeyboardMargin);
    // With room to spare, a view moved by an earlier call goes back to oldFrameY, and a view
    // already there starts no animation.
    if (room <= 0) moveToY(view, room);
    else if (view.frame().y() != oldFrameY) moveToY(view, oldFrameY);
}

void Utils::cancelAdaptiveView(platform::View& view, float oldFrameY) {
    // A view that is already at oldFrameY is left alone, so repeated cancels start no animation.
    if (view.frame().y() != oldFrameY) moveToY(view, oldFrameY);
}
