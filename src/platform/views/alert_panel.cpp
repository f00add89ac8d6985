/*
 * Lays out the alert's box from top to bottom, with y as the running offset: title and message
 * labels, then text fields, then buttons. It then centres the box in the dimmed panel. Each
 * setContent rebuilds the whole box, replacing the old box and button views, while the text fields
 * are the caller's own objects, re-added to each new box. A button tap calls the subclass's
 * buttonTapped with the button's index in the specs, not its place on screen.
 */
#include "platform/views/alert_panel.h"

#include <algorithm>

#include "platform/views/button.h"
#include "platform/views/label.h"
#include "platform/views/text_field.h"
#include "platform/views/text_measure.h"

namespace platform {

namespace {

constexpr double kBoxWidth = 270;
constexpr double kAlertPadding = 16;
constexpr double kFieldHeight = 26;
constexpr double kButtonHeight = 44;
const Font kTitleFont = Font::boldSystemFont(17);
const Font kMessageFont = Font::systemFont(13);

std::shared_ptr<Label> makeLabel(const std::string& text, Font font, double y) {
    // The text is measured at the box width less both paddings, and the label takes the returned
    // height.
    Size size = measureText(text, font, {kBoxWidth - 2 * kAlertPadding, 0});
    auto label = std::make_shared<Label>(Rect(kAlertPadding, y, kBoxWidth - 2 * kAlertPadding, size.height));
    label->setText(text);
    label->setFont(font);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::WordWrap);
    return label;
}

}  // namespace

AlertPanel::AlertPanel(Rect bounds) : View(bounds) { setBackgroundColor(Color::black().withAlpha(0.4)); }

AlertPanel::~AlertPanel() = default;

void AlertPanel::setContent(std::optional<std::string> title, std::optional<std::string> message,
                            std::vector<AlertButtonSpec> buttons, std::vector<std::shared_ptr<TextField>> fields) {
    title_ = std::move(title);
    message_ = std::move(message);
    specs_ = std::move(buttons);
    fields_ = std::move(fields);
    rebuild();
}

void AlertPanel::rebuild() {
    // Detaches the previous box so repeated setContent calls do not stack boxes; buttonViews_ is
    // refilled below.
    if (box_) box_->removeFromSuperview();
    buttonViews_.clear();
    box_ = std::make_shared<View>();
    box_->setBackgroundColor(Color::white());
    box_->setCornerRadius(13);
    box_->setClipsToBounds(true);

    // For a 21-point-high title and nothing else, y goes 16, then 16 + 21 + 4 = 41, then 57 after
    // the bottom padding.
    double y = kAlertPadding;
    if (title_ && !title_->empty()) {
        auto label = makeLabel(*title_, kTitleFont, y);
        y = label->frame().maxY() + 4;
        box_->addSubview(label);
    }
    if (message_ && !message_->empty()) {
        auto label = makeLabel(*message_, kMessageFont, y);
        y = label->frame().maxY() + 4;
        box_->addSubview(label);
    }
    for (auto& field : fields_) {
        // Each field adds an 8-point gap above its 26-point height.
        y += 8;
        field->setFrame(Rect(kAlertPadding, y, kBoxWidth - 2 * kAlertPadding, kFieldHeight));
        box_->addSubview(field);
        y += kFieldHeight;
    }
    y += kAlertPadding;

    // Where each button goes: two side by side with the cancel button first, else a column with it last.
    std::vector<std::size_t> order(specs_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // With exactly two buttons Cancel moves to the front; with any other count Cancel moves to the
    // end and the rest keep their order. Specs Default, Cancel, Default give the order 0, 2, 1.
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) {
        return (specs_[i].style == AlertActionStyle::Cancel) == (specs_.size() == 2);
    });
    bool sideBySide = specs_.size() == 2;
    // Filled with nulls first so each button can be stored at its spec index rather than its
    // screen place.
    for (std::size_t i = 0; i < specs_.size(); ++i) buttonViews_.push_back(nullptr);
    for (std::size_t place = 0; place < order.size(); ++place) {
        std::size_t index = order[place];
        const AlertButtonSpec& spec = specs_[index];
        // Side by side, place 0 sits at x 0 and place 1 at x 135, each 135 wide; stacked, place p
        // sits at y + 44p across the full width.
        Rect frame = sideBySide ? Rect(place * kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight)
                                : Rect(0, y + place * kButtonHeight, kBoxWidth, kButtonHeight);
        auto button = Button::make(ButtonType::System, frame);
        button->setTitle(spec.title);
        button->setTitleColor(spec.style == AlertActionStyle::Destructive ? Color::rgb255(255, 59, 48)
                                                                          : Color::rgb255(0, 122, 255));
        button->setTitleFont(spec.style == AlertActionStyle::Cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
        button->setEnabled(spec.enabled);
        button->setBorderWidth(0.5);
        button->setBorderColor(Color::rgb255(219, 219, 223));
        button->addTarget(
            this, "buttonTapped",
            [this, index](Control&) {
                // keepAlive holds the panel through buttonTapped, which may remove it from its
                // superview; it is empty when the panel is not owned by a shared_ptr.
                auto keepAlive = weak_from_this().lock();
                buttonTapped(index);
            },
            ControlEvent::TouchUpInside);
        box_->addSubview(button);
        buttonViews_[index] = button;
    }
    // Two buttons share one 44-point row, any other count takes 44 each, and with no buttons the
    // box ends at the bottom padding.
    double buttonsHeight = specs_.empty() ? 0 : (sideBySide ? kButtonHeight : kButtonHeight * specs_.size());
    double height = y + buttonsHeight;
    // The frame is set at the origin only to fix the size; centerBox then places it.
    box_->setFrame(Rect(0, 0, kBoxWidth, height));
    centerBox();
    addSubview(box_);
}

void AlertPanel::setFrame(Rect frame) {
    // Re-centres the box whenever the panel is resized, as when an alert view is set to fill its
    // window.
    View::setFrame(frame);
    centerBox();
}

void AlertPanel::centerBox() {
    if (!box_) return;
    Size size = box_->frame().size;
    // A 320×480 panel and a 270×150 box put the box's origin at (25, 165).
    box_->setFrame(
        Rect((frame().width() - size.width) / 2, (frame().height() - size.height) / 2, size.width, size.height));
}

}  // namespace platform
